#pragma once
// The program's run once its application object stands: every subsystem's
// hooks filled, the application started, its event loop until Quit, then its
// end: the tracking sockets closed (their files removed), Sound::endOfProgram.
// Answers the exit status.

int runProgram();
