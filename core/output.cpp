#include "core/output.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/output.h"
#include "textio/cleanup.h"
#include "textio/ioerrors.h"

namespace kerunda {

namespace {

TWriteOutcome Failure(std::string text) {
  TWriteOutcome outcome;
  static_cast<TOutcome&>(outcome) = ErrorOutcome(std::move(text));
  return outcome;
}

TWriteOutcome FailureOf(const FileWriteError& error, TGeneratedKind kind) {
  if (kind == TGeneratedKind::Protocol) {
    TWriteOutcome outcome = Failure(ProtocolErrorText(error));
    if (!IoCodeHasText(ProtocolIoCode(error.error_code()))) outcome.reason = SystemErrorText(error.error_code());
    return outcome;
  }
  const std::string description = SystemErrorText(error.error_code());
  if (error.step() == FileWriteError::Create) return Failure(text::CannotCreateFile(error.path(), description));
  return Failure(text::CannotWriteFile(error.path(), description));
}

template <typename Write>
TWriteOutcome Guarded(TGeneratedKind kind, Write write) {
  try {
    write();
  } catch (const FileWriteError& error) {
    return FailureOf(error, kind);
  } catch (const KerundaError& error) {
    return Failure(error.what());
  }
  return {};
}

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
    const bool made = produce([&file](std::string_view piece) {
      file.Write(piece);
      return true;
    });
    if (!made) throw KerundaError(text::kStreamWriteError);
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
    if (!S_ISDIR(st.st_mode)) return Failure(text::CannotCreateFile(full, text::kNotAFolder));
    return Guarded(kind, [&] {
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
  if (errno != ENOENT) return Failure(text::CannotCreateFile(full, SystemErrorText(errno)));

  // A new folder appears whole: filled under a hidden name beside it first.
  std::error_code ec;
  const std::string parent = FolderOf(full);
  std::filesystem::create_directories(parent, ec);
  if (ec) return Failure(text::CannotCreateFile(full, SystemErrorText(ec.value())));
  std::string temp = parent + "/.kerunda-XXXXXX";
  TTemporaryPath registered_folder;
  {
    // Made and registered with the signals held, so that no signal comes
    // between the two.
    const TSignalsHeld held;
    if (::mkdtemp(temp.data()) == nullptr) return Failure(text::CannotCreateFile(full, SystemErrorText(errno)));
    registered_folder = TTemporaryPath(temp, true);
  }
  std::vector<TTemporaryPath> registered_files;
  auto remove_all = [&] {
    for (const auto& file : files) ::unlink((temp + "/" + file.first).c_str());
    ::rmdir(temp.c_str());
  };
  registered_files.reserve(files.size());
  for (const auto& file : files) {
    // Named copies: clang 14 captures no structured binding in a lambda.
    const std::string& name = file.first;
    const auto& bytes = file.second;
    const std::string path = temp + "/" + name;
    // Registered before it exists: a signal may come the moment it does.
    registered_files.emplace_back(path);
    const TWriteOutcome wrote = Guarded(kind, [&] { ReplaceFileContents(path, bytes); });
    if (!wrote.ok()) {
      remove_all();
      // The message names the file where it was asked for.
      TWriteOutcome outcome = wrote;
      const std::string shown = full + "/" + name;
      for (std::string* text : {&outcome.error, &outcome.messages.front().text})
        if (const std::size_t at = text->find(path); at != std::string::npos) text->replace(at, path.size(), shown);
      return outcome;
    }
  }
  // The folder was made 0700 by mkdtemp; a plain one gets what mkdir gives.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp.c_str(), 0777 & ~mask);
  if (::rename(temp.c_str(), full.c_str()) != 0) {
    const int err = errno;
    remove_all();
    return Failure(text::CannotCreateFile(full, SystemErrorText(err)));
  }
  registered_files.clear();
  registered_folder.Release();
  return {};
}

TTarget ResolveTarget(const std::string& named, const TTargetRules& rules) {
  TTarget target;
  const std::string full = FullPath(named);
  auto refuse = [&target](std::string text) {
    target.error = std::move(text);
    return target;
  };
  struct stat st {};
  const bool exists = ::stat(named.c_str(), &st) == 0;
  if ((exists && S_ISDIR(st.st_mode)) || named.ends_with('/'))
    return refuse(text::CannotCreateFile(full, SystemErrorText(EISDIR)));
  // Standard output, a terminal, /dev/full, a pipe: written as named, never a
  // new file beside them. A name of an open descriptor counts so too when it
  // leads to a regular file (standard output redirected into one).
  const bool descriptor = named.starts_with("/dev/fd/") || named.starts_with("/proc/self/fd/") ||
                          named == "/dev/stdout" || named == "/dev/stderr";
  if (exists && (!S_ISREG(st.st_mode) || descriptor)) {
    target.path = named;
    return target;
  }
  target.path = rules.force_txt ? ForceTxtExtension(named) : named;
  const std::optional<TFileId> id = FileIdOf(target.path);
  if (id && rules.parameter && *id == *rules.parameter)
    return refuse(text::CannotCreateFile(FullPath(target.path), text::kIsTheParameterFile));
  struct stat forced {};
  if (target.path != named && ::lstat(target.path.c_str(), &forced) == 0)
    return refuse(text::CannotCreateFile(FullPath(target.path), text::kExistsUnnamed));
  return target;
}

}  // namespace kerunda
