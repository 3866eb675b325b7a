/*
 * Builds a dialog whose two lists and spin box are the only place the chosen voice is held:
 * setVoice() writes a voice into them and voice() reads it back. The constructor fills the lists
 * and sets the pace range first, and only then applies the voice it was given. Listening speaks a
 * fixed sentence with the controls as they stand, writes it as a WAV into a temporary folder and
 * hands the path to the sound output. Nothing here saves the choice; accepting only closes the
 * dialog with an accepted result.
 */
#include "teacher/editor/voicedialog.h"

#include "platform/ioerror.h"
#include "platform/seams.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/loudness/loudness.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const QString sample = QStringLiteral("Кто живёт в лесу и любит мёд? Покажи ответ на доске.");

// findData gives -1 for an id the list lacks, such as a voice no longer installed; the first entry
// is chosen then, so a later voice() returns that entry's id and not the one asked for.
void select(QComboBox *box, const QString &id)
{
    const int at = box->findData(id);
    box->setCurrentIndex(at >= 0 ? at : 0);
}
} // namespace

VoiceDialog::VoiceDialog(SoundOutput &sound, const edit::SpeechVoice &current, QWidget *parent)
    : QDialog(parent)
    , m_sound(sound)
    , m_voice(new QComboBox(this))
    , m_variant(new QComboBox(this))
    , m_rate(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Голос и темп речи"));
    setObjectName(QStringLiteral("voiceDialog"));
    for (const edit::VoiceOption &v : edit::russianVoices())
        m_voice->addItem(v.label, v.id);
    for (const edit::VoiceOption &v : edit::voiceVariants())
        m_variant->addItem(v.label, v.id);
    m_voice->setObjectName(QStringLiteral("voice"));
    m_voice->setAccessibleName(QStringLiteral("Голос"));
    m_variant->setObjectName(QStringLiteral("variant"));
    m_variant->setAccessibleName(QStringLiteral("Тембр голоса"));
    m_rate->setObjectName(QStringLiteral("rate"));
    m_rate->setAccessibleName(QStringLiteral("Темп речи, слов в минуту"));
    // The range has to be set before setVoice() runs: a spin box starts at 0 to 99 and clamps, so
    // a pace of 150 would silently become 99.
    m_rate->setRange(edit::SpeechVoice::slowest, edit::SpeechVoice::fastest);
    m_rate->setSingleStep(10);
    m_rate->setSuffix(QStringLiteral(" слов в минуту"));

    auto *column = new QVBoxLayout(this);
    auto *about = new QLabel(QStringLiteral("Так синтезатор речи будет читать вопросы этой базы: кнопкой «Озвучить текст» и "
                                            "когда занятие создаётся из списка, папки или словаря, для заданий без своего звука. "
                                            "Уже сделанные звуки не меняются."),
                             this);
    about->setWordWrap(true);
    column->addWidget(about);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Голос:"), m_voice);
    form->addRow(QStringLiteral("&Тембр:"), m_variant);
    form->addRow(QStringLiteral("Т&емп:"), m_rate);
    column->addLayout(form);
    auto *listenButton = edit::button(QStringLiteral("Прослушать"), "listenVoice", this);
    listenButton->setAccessibleName(QStringLiteral("Прослушать голос"));
    column->addWidget(listenButton, 0, Qt::AlignLeft);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("keepVoice"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    // A button with the reset role emits neither accepted nor rejected, so the dialog stays open
    // and the restored defaults can still be listened to or cancelled.
    auto *usual = buttons->addButton(QStringLiteral("Как обычно"), QDialogButtonBox::ResetRole);
    usual->setObjectName(QStringLiteral("usualVoice"));
    usual->setAccessibleName(QStringLiteral("Голос и темп как обычно"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(usual, &QPushButton::clicked, this, [this] { setVoice(edit::SpeechVoice()); });
    // listen() reports failure by throwing AppError, and an exception must not escape into Qt's
    // event loop, hence the wrapper.
    connect(listenButton, &QPushButton::clicked, this, [this] { runHandler([this] { listen(); }); });
    setVoice(current);
}

edit::SpeechVoice VoiceDialog::voice() const
{
    // Filled by position: voice id, variant id, pace.
    return {m_voice->currentData().toString(), m_variant->currentData().toString(), m_rate->value()};
}

void VoiceDialog::setVoice(const edit::SpeechVoice &voice)
{
    select(m_voice, voice.voice);
    select(m_variant, voice.variant);
    m_rate->setValue(voice.wordsPerMinute);
}

void VoiceDialog::listen()
{
    // The samples go to the teacher's own cache folder, never to the base folder.
    if (!m_samples) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // QTemporaryDir does not create missing parent folders, so the cache folder must exist
        // first.
        QDir().mkpath(cache);
        // Made on the first listen and kept for later ones; the folder and its samples go when the
        // dialog is destroyed.
        m_samples = std::make_unique<QTemporaryDir>(QDir(cache).filePath(QStringLiteral("voice-XXXXXX")));
    }
    if (!m_samples->isValid())
        throw AppError(QStringLiteral("Образец голоса негде сохранить: %1").arg(m_samples->errorString()));
    // A fresh file each time: the one before may still be playing.
    static int next = 0;
    const QString path = m_samples->filePath(QStringLiteral("%1.wav").arg(++next));
    QFile file(path);
    // Speech is made before the file is opened, so if that throws, no empty file is left.
    const QByteArray wav = edit::toWav(edit::levelQuestion(edit::speak(sample, voice())));
    // flush() pushes out buffered bytes, so a full disk shows up here and not unnoticed in
    // close().
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size() || !file.flush())
        throw AppError(QStringLiteral("Образец голоса не сохранился: %1").arg(file.errorString()));
    file.close();
    m_sound.golos(path);
}
