#pragma once

// Ends the process QuitBounds::deadline after the first termination signal
// when the quit has not ended it by then: something outside us can hold the
// main thread (a stopped X server, a session bus that stopped answering Qt's
// accessibility bridge), and a session that logs out must not wait on us.
// It ends with _exit() and nothing else, since the main thread may be inside
// Qt or a library: breaks and pauses that wait reached the journal as they
// came; screen time not yet written is lost.
//
// One thread per process, started by main() before the signal handlers and
// never joined: it sleeps on a semaphore the signal handler posts, and the
// process's own exit ends it.
namespace QuitDeadline
{

// Once, before the termination signals are handled.
void arm();
// Async-signal-safe: the first termination signal starts the count.
void signalReceived();

} // namespace QuitDeadline
