// Writing a file as a careful editor saves it: the new bytes whole or the old file untouched.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::base {

// A file that could not be written.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file at `path` with `content` as a careful editor saves: the bytes go to a
// temporary file beside the file (beside a symbolic link's target, so the link is kept and
// written through), are synced to the disk, and the temporary file is renamed over the old one
// and the folder synced, so a failed or interrupted save never leaves a half-written file.
// Where Linux offers it the temporary file has no name while the bytes are written
// (O_TMPFILE), and gets one just before the rename; elsewhere it is created exclusively as
// ".NAME.corvane-partial-XXXXXX", the name cut to fit the folder's longest name. A save stopped
// by SIGINT, SIGTERM or SIGHUP removes the temporary name before the process ends (where the
// program left those signals to their default action); one killed outright leaves nothing
// where the file had no name, else that telling name.
// The old file's permission bits, owner and group are kept; a new file gets the user's default.
// A file without any write permission is not replaced: the save fails saying it is read-only;
// one the system does not let this user write fails for the system's reason. A file with
// other hard links is rewritten in place after a backup of its old bytes beside it
// (".NAME.corvane-backup-XXXXXX"), so every name keeps seeing the same file; a stop signal
// waits until that rewrite is done.
// A target that is no regular file (a terminal, /dev/null, a pipe, a FIFO) is written straight,
// opened as any program opens it, and a name of one of this process's open descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) writes to that descriptor, so a shell's ">>" keeps
// appending. Throws WriteError naming the file and the system's reason; nothing of the attempt
// is left behind.
void replaceFile(const std::string& path, std::string_view content);

// Writes `content` to the open descriptor `fd` (standard output for "-") where it stands, all
// of it or a WriteError naming `name` and the system's reason.
void writeDescriptor(int fd, const std::string& name, std::string_view content);

// The steps of replaceFile at which a test can make the system call fail or the process be
// stopped: Unnamed is the creation of the unnamed temporary file (EOPNOTSUPP there makes the
// save use a named one, as on a file system without them).
enum class ReplaceStep { Write, Sync, Rename, SyncFolder, Unnamed };
// For tests: the next replaceFile calls fail at `step` as if the call had failed with the
// error number `error`; error 0 ends that step's injection (each step keeps its own).
void injectReplaceFault(ReplaceStep step, int error);
// For tests: the next replaceFile calls raise `signal` at `step` (at Write half-way through the
// bytes; at Rename with the temporary file named); signal 0 ends it.
void injectReplaceSignal(ReplaceStep step, int signal);

}  // namespace corvane::base
