#pragma once
// The batch tool's study command: "kerunda-calc study ...", with argv[0]
// being "study".

namespace kerunda {

// Exit status 0 when the study ran, 1 with --best and no row left. Throws
// TCommandError (exit status 2) when the parameter file cannot be read or an
// output cannot be written, TUsageError (64) for wrong usage or bad ranges.
int StudyMain(int argc, char** argv);

// "kerunda-calc merge ...", with argv[0] being "merge": shards of a study
// joined and ranked. The same exit statuses and errors; TUsageError also for
// a file that is no study CSV or whose header differs from the first one's.
int MergeMain(int argc, char** argv);

}  // namespace kerunda
