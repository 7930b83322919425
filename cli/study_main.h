#pragma once
// The batch tool's study command: "kerunda-calc study ...", with argv[0]
// being "study".

namespace kerunda {

// Exit status 0 when the study ran, 2 when the parameter file cannot be read
// or standard output cannot be written, 64 for wrong usage or bad ranges.
int StudyMain(int argc, char** argv);

}  // namespace kerunda
