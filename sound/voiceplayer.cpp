/*
 * Plays one named sound through the first output that accepts it. The file is decoded once into
 * memory, offered to the audio server and, if that fails, handed to the ALSA device. The outcome
 * is remembered in m_silent and reported through tell, which compares it with the last trouble
 * told.
 */
#include "sound/voiceplayer.h"

#include "platform/files.h"

#include <cstdio>

SoundOutcome VoicePlayer::golos(const QString &name)
{
    if (name.isEmpty())
        return SoundOutcome::Played;
    // Both outputs are stopped before the lookup, so a missing or unreadable file also cuts off
    // the sound before it.
    m_server.stop();
    m_device.stop();
    const QString path = files::findFile(name);
    if (path.isEmpty())
        return SoundOutcome::Missing;
    std::optional<wav::Sound> sound = wav::decode(path);
    if (!sound || sound->samples.isEmpty())
        return SoundOutcome::Missing;

    const PulseOutput::Reached reached = m_server.play(*sound);
    if (reached == PulseOutput::Reached::Server) {
        m_silent = false;
        // Clearing the remembered trouble lets the same one be told again if the server goes away
        // later.
        tell({});
        return SoundOutcome::Played;
    }
    const QString server = reached == PulseOutput::Reached::NoClientLibrary
        ? QStringLiteral("no audio server can be reached (PulseAudio's client is not installed)")
        : QStringLiteral("no audio server answers (PulseAudio or PipeWire)");
    // Only this last attempt may move the samples away; an empty string back means the device took
    // them.
    const QString device = m_device.play(std::move(*sound));
    m_silent = !device.isEmpty();
    tell(m_silent ? QStringLiteral("%1 and %2; the sounds stay silent until one of them is there").arg(server, device)
                  : QStringLiteral("%1; the sounds go straight to ALSA's default device").arg(server));
    return m_silent ? SoundOutcome::NoOutput : SoundOutcome::Played;
}

// Each new kind of trouble takes one line of standard error, never a box for the pupil; the
// same trouble sound after sound is told once.
void VoicePlayer::tell(const QString &trouble)
{
    if (trouble == m_told)
        return;
    m_told = trouble;
    if (!trouble.isEmpty())
        std::fprintf(stderr, "sound: %s\n", qPrintable(trouble));
}
