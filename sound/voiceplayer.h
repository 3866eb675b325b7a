// The real sound output behind `golos`: one WAV file at a time, cutting off the one before, on
// the audio server (PulseAudio, or PipeWire's PulseAudio service), or straight on ALSA's
// default device where no server answers; silent whenever a file or both ways out fail.
#pragma once

#include "platform/seams.h"
#include "sound/alsaoutput.h"
#include "sound/pulseoutput.h"

#include <QString>

// One per program, owned by main for the program's whole run. Each sound tries the server
// first, so the sounds go back to it as soon as one appears.
class VoicePlayer : public SoundOutput
{
public:
    // Starts `name` (a path, absolute or relative to the current folder, letter case not
    // mattering) and returns at once; an empty name leaves the playing sound alone and gives
    // Played, as nothing went wrong.
    SoundOutcome golos(const QString &name) override;

    // Whether a sound is held open since the last call (on the server, finished or not; on
    // ALSA's device, until it has been heard).
    bool hasOpenSound() const { return m_server.hasOpenSound() || m_device.isPlaying(); }
    // True once neither the server nor the device could be used, until a later sound plays.
    bool deviceFailed() const { return m_silent; }

private:
    void tell(const QString &trouble);

    PulseOutput m_server;
    AlsaOutput m_device;
    QString m_told; // the last trouble written on standard error, empty while all is well
    bool m_silent = false;
};
