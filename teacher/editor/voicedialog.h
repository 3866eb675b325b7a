// "Голос и темп речи…": the voice the speech synthesizer speaks this base folder's questions in
// (one of the library's Russian voices, with a male or female variant) and its pace in words per
// minute, with a sample to listen to before it is kept. Kept in the teacher's settings for this
// base folder alone; the base folder itself is not touched.
#pragma once

#include "teacher/editor/speechvoice.h"

#include <QDialog>
#include <QTemporaryDir>

#include <memory>

class QComboBox;
class QSpinBox;
class SoundOutput;

class VoiceDialog : public QDialog
{
    Q_OBJECT
public:
    // Throws AppError when the synthesizer is missing (there is nothing to choose from).
    VoiceDialog(SoundOutput &sound, const edit::SpeechVoice &current, QWidget *parent = nullptr);

    edit::SpeechVoice voice() const;
    void setVoice(const edit::SpeechVoice &voice);
    // The sample spoken in the voice as set and played.
    void listen();

private:
    SoundOutput &m_sound;
    QComboBox *m_voice;
    QComboBox *m_variant;
    QSpinBox *m_rate;
    std::unique_ptr<QTemporaryDir> m_samples;
};
