#pragma once
// Writing the files the program makes: the protocol, the PDF report, the
// pictures and a study's table. Every front end writes them through here,
// so they are replaced alike (whole or not at all, temporaries removed) and
// fail with the same texts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/commands.h"
#include "textio/files.h"

namespace kerunda {

// Which texts a failure gets: the protocol keeps Export's I/O texts ("Disk
// full", "I/O error 223"); the others say "Cannot create file" or "Cannot
// write file" with the system's description.
enum class TGeneratedKind { Protocol, Report, Picture, StudyTable };

// The outcome of a write, with the system's description of a failure where
// the error's text leaves it out (Export's "I/O error 223": "File too
// large").
struct TWriteOutcome : TOutcome {
  std::string reason;
};

// The bytes of one file, whole.
TWriteOutcome WriteGeneratedFile(const std::string& path, std::string_view bytes, TGeneratedKind kind);

// The same for a file made in pieces: `produce` hands every piece to the
// sink it is given and says whether it made them all.
using TPieceSink = std::function<bool(std::string_view)>;
using TPieceMaker = std::function<bool(const TPieceSink&)>;
TWriteOutcome WriteGeneratedFile(const std::string& path, const TPieceMaker& produce, TGeneratedKind kind);

// A set of files in one folder (the four pictures) that is replaced as a
// whole: a folder that does not exist yet is filled under a temporary name
// and renamed into place; in an existing one every file is written beside
// its target first and all are renamed at the end, with the caught signals
// held back meanwhile. After a failure the folder holds its old files.
TWriteOutcome WriteGeneratedFiles(const std::string& folder,
                             const std::vector<std::pair<std::string, std::string>>& files,
                             TGeneratedKind kind);

// The name an output with a forced extension is written under, for the
// window's file dialogs and the batch tool alike: the extension (".txt",
// ".pdf", with its dot; empty forces none) replaces the name's own or is
// appended. `replaces_other` says that the forced name differs from the one
// given and is a file that exists: the window asks before it replaces it,
// the batch tool refuses it.
struct TOutputName {
  std::string path;
  bool replaces_other = false;
};
TOutputName ForcedOutputName(const std::string& named, const std::string& extension);

// Where a file named on the batch tool's command line goes, and why not.
struct TTargetRules {
  std::string extension;             // forced on the name ("" for none)
  std::optional<TFileId> parameter;  // the parameter file read: never written over
};
struct TTarget {
  std::string path;   // the file to write
  std::string error;  // when not empty, nothing may be written
};
// No target may be the parameter file, whatever name leads to it. A name of
// an open descriptor (/dev/stdout, /dev/fd/N) is written through that
// descriptor, and a device, a pipe or a socket as named, like standard
// output. A folder, a name ending in "/" or one in a folder that does not
// exist is refused. Otherwise the extension is forced by ForcedOutputName,
// and a forced name must not replace another file.
TTarget ResolveTarget(const std::string& named, const TTargetRules& rules);

// Where an output named on the batch tool's command line lands: a
// descriptor (standard output for "-"), an existing file, or a new one by
// its full path.
struct TOutputPlace {
  std::string option;  // as a message quotes it: "-o p.txt"
  std::optional<int> descriptor;
  std::optional<TFileId> file;
  std::string full;

  bool operator==(const TOutputPlace& other) const;
};
TOutputPlace OutputPlaceOf(std::string option, const std::string& path);
// One run asked to write one file twice would keep only the last of them:
// the text that refuses the first two outputs of `places` that land on one
// file, before anything is written; empty when no two do.
std::string SameFileTwice(const std::vector<TOutputPlace>& places);

}  // namespace kerunda
