#pragma once
// The program's sounds: the alert beep (a generated tone) and sound files
// from the resources folder. Played with QSoundEffect in a thread of the
// sounds' own, so a call returns at once whatever the audio system does;
// where no audio output exists (or on the offscreen platform the tests use)
// nothing is played and nothing fails. Every call is counted, for tests.

#include <QString>

namespace qx {

class Sound {
public:
    // The alert sound. Beeps asked for while one sounds follow one another.
    static void beep();
    // Plays the WAV file resourceName (for example "OpenDone") from
    // Folders::resources(); a missing or unreadable file plays nothing.
    static void play(const QString& resourceName);

    // Test counters.
    static int beepCount();
    static int playCount();
    static QString lastPlayed();
    static void resetCounters();

    // Whether sounds are played: off on the offscreen platform (and where
    // no audio output exists, which the sound thread finds out). Tests may
    // force it either way.
    static bool audible();
    static void setSilentForTesting(bool silent);

    // Ends the sounds' thread, waiting at most two seconds for it: true when
    // it has ended (or never started). Quitting does this by itself; a test
    // does it so that no sound work outlives the test. A later sound starts
    // the thread again.
    static bool shutDown();

    // The end of the program, once everything it writes is written and the
    // files it leaves for others are gone: ends the sounds' thread
    // (shutDown) and returns. Should the audio system still hold the thread
    // (a sound server that never answers), the process ends here with
    // `status` instead, after kThreadLeftText in the debug log: the thread
    // would run on into the libraries' cleanup and crash it, or hold the
    // process until the server gives up.
    //
    // That end skips everything after this call: the application object's
    // destruction (its children, the tracking sockets among them, whose
    // files it would remove: the caller closes them first), the post
    // routines and exit handlers, static destructors, and the temporary
    // file of the beep, which the held thread owns (it stays in the
    // temporary folder). Open files are flushed.
    //
    // An end through exit() that did not come here (Qt's exit(1) when the
    // display is lost) ends the thread the same way, with exit's status,
    // after a shorter wait: nothing of the program runs after that exit.
    static void endOfProgram(int status);
    static constexpr const char* kThreadLeftText =
        "Quorvane X ended without its sound thread: the audio system still held it";
};

}  // namespace qx
