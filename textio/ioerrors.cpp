#include "textio/ioerrors.h"

#include <cerrno>

#include "messages/messages.h"

namespace kerunda {

std::string SaveErrorText(const FileWriteError& error) {
  return error.what();
}

int ProtocolIoCode(int error_code) {
  // Linux error codes onto the codes the protocol's texts are known by: the
  // numbers of the Windows file system where the text file layer passes them
  // through, and the layer's own 101 for a full disk. A code that needs no
  // text of its own keeps its Linux number, unless that number would pass for
  // one that has (EIO is 5, like "access denied").
  switch (error_code) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;             // a folder of the path does not exist
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS:
    case EISDIR: return 5;              // Windows refuses to create over a folder this way
    case ENOSPC: case EDQUOT: return 101;
    case EBADF: return 6;               // invalid handle
    case ENOMEM: return 8;              // not enough memory
    case EBUSY: case ETXTBSY: return 32;  // in use by another program (sharing violation)
    case EAGAIN: return 33;             // locked region (lock violation)
    case EEXIST: return 80;             // file exists
    case EINVAL: return 87;             // invalid parameter
    case EPIPE: return 109;             // broken pipe
    case ENAMETOOLONG: return 206;      // file name too long
    case EFBIG: return 223;             // file too large
    case ENXIO: return 233;             // no process on the other end of the pipe
    case ELOOP: return 1921;            // symbolic link cannot be resolved
    case EIO: return 29;                // write fault
    case ESRCH: case EINTR: case ENETDOWN: case ENETUNREACH: case EISCONN:
      return 31;                        // device not functioning
    default: return error_code;
  }
}

std::string IoErrorText(int io_code) { return messages::IoError(io_code); }

bool IoCodeHasText(int io_code) {
  // The texts of their own name the fault; the others only carry the code.
  return IoErrorText(io_code).find(std::to_string(io_code)) == std::string::npos;
}

std::string ProtocolErrorText(const FileWriteError& error) {
  // A file being created cannot itself be missing: what is missing is a
  // folder of its path.
  if (error.step() == FileWriteError::Create && error.error_code() == ENOENT) return IoErrorText(3);
  return IoErrorText(ProtocolIoCode(error.error_code()));
}

}  // namespace kerunda
