/*
 * Writes generated files so that a target is replaced only after its new contents are complete,
 * and decides where a named output may go. Each write runs inside Guarded, which turns a file
 * error or a program error into a TWriteOutcome. One file goes through a replacement object; a set
 * goes either file by file into an existing folder or through a temporary folder renamed at the
 * end. The target functions write nothing: they inspect names and descriptors and answer with a
 * path or a refusal.
 */
#include "core/output.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>

#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/output.h"
#include "textio/cleanup.h"
#include "textio/ioerrors.h"

namespace kerunda {

namespace {

// Only the TOutcome part is assigned, so `reason` stays empty unless the caller fills it.
TWriteOutcome Failure(std::string text) {
  TWriteOutcome outcome;
  static_cast<TOutcome&>(outcome) = ErrorOutcome(std::move(text));
  return outcome;
}

TWriteOutcome FailureOf(const TFileWriteError& error, TGeneratedKind kind) {
  if (kind == TGeneratedKind::Protocol) {
    TWriteOutcome outcome = Failure(ProtocolErrorText(error));
    // `reason` is set only where the protocol's code has no text of its own, since the message
    // then shows no more than a number.
    if (!IoCodeHasText(ProtocolIoCode(error.error_code()))) outcome.reason = SystemErrorText(error.error_code());
    return outcome;
  }
  const std::string description = SystemErrorText(error.error_code());
  if (error.step() == TFileWriteError::Create) return Failure(messages::CannotCreateFile(error.path(), description));
  return Failure(messages::CannotWriteFile(error.path(), description));
}

// Only these two exception types become outcomes; anything else, such as std::bad_alloc, passes on
// to the caller.
template <typename Write>
TWriteOutcome Guarded(TGeneratedKind kind, Write write) {
  try {
    write();
  } catch (const TFileWriteError& error) {
    return FailureOf(error, kind);
  } catch (const TKerundaError& error) {
    return Failure(error.what());
  }
  return {};
}

// "a/b.txt" gives "a"; a bare "b.txt" has no parent and gives ".", so the result is never an empty
// path.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

TWriteOutcome WriteGeneratedFile(const std::string& path, std::string_view bytes, TGeneratedKind kind) {
  return Guarded(kind, [&] { ReplaceFileContents(path, bytes); });
}

TWriteOutcome WriteGeneratedFile(const std::string& path, const TPieceMaker& produce, TGeneratedKind kind) {
  return Guarded(kind, [&] {
    TFileReplacement file(path);
    // The sink has no false to return: a failed Write leaves as an exception, which `produce` must
    // let through to reach Guarded.
    const bool made = produce([&file](std::string_view piece) {
      file.Write(piece);
      return true;
    });
    // Thrown before Commit, so an incomplete set of pieces is never put in the target's place.
    if (!made) throw TKerundaError(messages::kStreamWriteError);
    file.Commit();
  });
}

TWriteOutcome WriteGeneratedFiles(const std::string& folder,
                             const std::vector<std::pair<std::string, std::string>>& files,
                             TGeneratedKind kind) {
  // "obrazky/" names the folder "obrazky": its temporary twin goes beside it.
  std::string full = FullPath(folder);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return Failure(messages::CannotCreateFile(full, messages::kNotAFolder));
    return Guarded(kind, [&] {
      // Every file is written and finished before the first rename: if the third of four fails to
      // write, no target has been touched yet.
      std::vector<std::unique_ptr<TFileReplacement>> written;
      for (const auto& [name, bytes] : files) {
        written.push_back(std::make_unique<TFileReplacement>(folder + "/" + name));
        written.back()->Write(bytes);
        written.back()->Finish();
      }
      const TSignalsHeld held;
      for (const auto& file : written) file->RenameIntoPlace();
    });
  }
  // errno still comes from the stat above. Only a missing folder goes on to be created; one that
  // cannot be examined ends here.
  if (errno != ENOENT) return Failure(messages::CannotCreateFile(full, SystemErrorText(errno)));

  // A new folder appears whole: filled under a hidden name beside it first.
  std::error_code ec;
  // Taken from `full` without its trailing slash: the parent of "/a/obrazky/" would be
  // "/a/obrazky" itself, not "/a".
  const std::string parent = FolderOf(full);
  std::filesystem::create_directories(parent, ec);
  // create_directories also returns false when the parent already exists, so the error code
  // decides.
  if (ec) return Failure(messages::CannotCreateFile(full, SystemErrorText(ec.value())));
  // mkdtemp overwrites the six X in place; from then on `temp` holds the real name.
  std::string temp = parent + "/.kerunda-XXXXXX";
  TTemporaryPath registered_folder;
  {
    // Made and registered with the signals held, so that no signal comes
    // between the two.
    const TSignalsHeld held;
    if (::mkdtemp(temp.data()) == nullptr) return Failure(messages::CannotCreateFile(full, SystemErrorText(errno)));
    registered_folder = TTemporaryPath(temp, true);
  }
  std::vector<TTemporaryPath> registered_files;
  // The files go first because rmdir removes only an empty folder. Names not yet written are tried
  // too, and their failed unlink is ignored.
  auto remove_all = [&] {
    for (const auto& file : files) ::unlink((temp + "/" + file.first).c_str());
    ::rmdir(temp.c_str());
  };
  // With the room reserved, adding a registration never moves the earlier ones.
  registered_files.reserve(files.size());
  for (const auto& file : files) {
    // Named copies: clang 14 captures no structured binding in a lambda.
    const std::string& name = file.first;
    const auto& bytes = file.second;
    const std::string path = temp + "/" + name;
    // Registered before it exists: a signal may come the moment it does.
    registered_files.emplace_back(path);
    // Guarded for each file, so that a failure comes back as an outcome whose text can still be
    // changed below.
    const TWriteOutcome wrote = Guarded(kind, [&] { ReplaceFileContents(path, bytes); });
    if (!wrote.ok()) {
      remove_all();
      // The message names the file where it was asked for.
      TWriteOutcome outcome = wrote;
      const std::string shown = full + "/" + name;
      // The error and the first message each carry the text, so both are changed:
      // "/a/.kerunda-XXXXXX/x" becomes "/a/obrazky/x". A text without the temporary path stays as
      // it is.
      for (std::string* text : {&outcome.error, &outcome.messages.front().text})
        if (const std::size_t at = text->find(path); at != std::string::npos) text->replace(at, path.size(), shown);
      return outcome;
    }
  }
  // The folder was made 0700 by mkdtemp; a plain one gets what mkdir gives.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp.c_str(), 0777 & ~mask);
  // If a folder has meanwhile appeared under the final name, rename replaces it only when it is
  // empty; otherwise it fails and the temporary folder is removed.
  if (::rename(temp.c_str(), full.c_str()) != 0) {
    // Saved first, because the unlink and rmdir calls in remove_all may change errno.
    const int err = errno;
    remove_all();
    return Failure(messages::CannotCreateFile(full, SystemErrorText(err)));
  }
  // The temporary names lead nowhere after the rename, so their registrations are given up.
  registered_files.clear();
  registered_folder.Release();
  return {};
}

TOutputName ForcedOutputName(const std::string& named, const std::string& extension) {
  TOutputName name;
  name.path = extension.empty() ? named : ForceExtension(named, extension);
  struct stat st {};
  // lstat does not follow links, so a link that points nowhere counts as existing too. A name the
  // extension leaves unchanged is not flagged, even if its file exists.
  name.replaces_other = name.path != named && ::lstat(name.path.c_str(), &st) == 0;
  return name;
}

TTarget ResolveTarget(const std::string& named, const TTargetRules& rules) {
  TTarget target;
  // `path` may already be set when a target is refused, so callers must test `error` and not an
  // empty path.
  auto refuse = [&target](const std::string& path, std::string description) {
    target.error = messages::CannotCreateFile(FullPath(path), description);
    return target;
  };
  // Both identities must be known: without a parameter file, or for a target that does not exist,
  // the answer is no.
  auto is_parameter = [&rules](const std::optional<TFileId>& id) {
    return id && rules.parameter && *id == *rules.parameter;
  };
  // A descriptor handed over by name: through it, and never the parameter
  // file however it was opened (/dev/stdin, /dev/fd/3 3<vuz.txt).
  if (const std::optional<int> descriptor = DescriptorOfName(named)) {
    const std::optional<TFileId> id = StandardDescriptorClosed(*descriptor) ? std::nullopt : FileIdOf(*descriptor);
    if (!id) return refuse(named, SystemErrorText(EBADF));
    if (is_parameter(id)) return refuse(named, messages::kIsTheParameterFile);
    target.path = named;
    return target;
  }
  struct stat st {};
  const bool exists = ::stat(named.c_str(), &st) == 0;
  // The slash is tested as well because stat finds nothing for a new name such as "new/".
  if ((exists && S_ISDIR(st.st_mode)) || named.ends_with('/')) return refuse(named, SystemErrorText(EISDIR));
  // Standard output, a terminal, /dev/full, a pipe: written as named, never a
  // new file beside them.
  if (exists && !S_ISREG(st.st_mode)) {
    if (is_parameter(FileIdOf(named))) return refuse(named, messages::kIsTheParameterFile);
    // Returned before the extension is forced: "/dev/null" must not turn into "/dev/null.txt".
    target.path = named;
    return target;
  }
  const TOutputName forced = ForcedOutputName(named, rules.extension);
  target.path = forced.path;
  // Asked of the forced name: "vuz" with ".txt" can land on the parameter file "vuz.txt". It comes
  // before the general refusal, so the message gives the more exact reason.
  if (is_parameter(FileIdOf(target.path))) return refuse(target.path, messages::kIsTheParameterFile);
  if (forced.replaces_other) return refuse(target.path, messages::kExistsUnnamed);
  // A new file in a folder that is not there: said so, before the file's
  // own texts would call the name invalid.
  const std::string folder = FolderOf(FullPath(target.path));
  struct stat folder_st {};
  // Only a missing folder is refused here; other stat errors are left for the write to report.
  if (::stat(folder.c_str(), &folder_st) != 0 && errno == ENOENT)
    return refuse(target.path, messages::FolderDoesNotExist(folder));
  return target;
}

// Descriptors are compared first, then file identities if both files exist, and full paths
// otherwise. A descriptor never equals a place without one.
bool TOutputPlace::operator==(const TOutputPlace& other) const {
  if (descriptor || other.descriptor) return descriptor == other.descriptor;
  if (file && other.file) return *file == *other.file;
  return full == other.full;
}

TOutputPlace OutputPlaceOf(std::string option, const std::string& path) {
  TOutputPlace place{std::move(option), path == "-" ? std::optional<int>(1) : DescriptorOfName(path), {}, {}};
  // For a descriptor `full` stays empty, which SameFileTwice takes as the sign to name no path.
  if (!place.descriptor) {
    place.file = FileIdOf(path);
    place.full = FullPath(path);
  }
  return place;
}

// Compares each pair once, in the order given, so the first option of the earliest clash is quoted
// first.
std::string SameFileTwice(const std::vector<TOutputPlace>& places) {
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b)
      if (places[a] == places[b])
        return "'" + places[a].option + "' and '" + places[b].option + "' would write the same file" +
               (places[b].full.empty() ? std::string() : " \"" + places[b].full + "\"");
  return {};
}

}  // namespace kerunda
