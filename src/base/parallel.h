// Independent pieces of work shared out to threads: the calling thread works on the pieces
// itself, helped by threads kept for the program's life that take the next piece not yet
// taken. A helper the machine does not get round to running takes nothing and is not waited
// for, so a busy machine costs no more than doing the work on one thread. What the pieces
// give must not depend on which thread did which.
#pragma once

#include <functional>

namespace corvane::base {

// CORVANE_THREADS=N when set to a whole number of at least 1, else 0 (the choice is left open).
int threadsFromEnvironment();

// How many threads work on `pieces` pieces: CORVANE_THREADS when set, else one per core; never
// more than the pieces nor below 1.
int threadsFor(int pieces);

// Calls work(i) once for every i in [0, pieces) on up to `threads` threads (this one among them)
// and returns when all are done. The first exception a piece throws is thrown here, after
// the pieces already started are done; pieces not yet started then are skipped.
void forEachPiece(int pieces, int threads, const std::function<void(int)>& work);

}  // namespace corvane::base
