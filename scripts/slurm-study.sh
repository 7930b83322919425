#!/usr/bin/env bash
# One shard of a kerunda-calc study as a task of a Slurm job array:
#   sbatch --array=1-N scripts/slurm-study.sh OUTDIR STUDY-OPTIONS... PARAMFILE
# runs 'kerunda-calc study --shard K/N STUDY-OPTIONS... PARAMFILE' for
# K = $SLURM_ARRAY_TASK_ID of N = $SLURM_ARRAY_TASK_COUNT and writes its CSV
# to OUTDIR/shard-0000K.csv (numbered so that the shell lists them in order).
# Then, once the array has ended:
#   kerunda-calc merge RANKING-OPTIONS... [--best FILE --base PARAMFILE] OUTDIR/shard-*.csv
# with the study's --conforming, --minimize/--maximize and --top gives the
# CSV of one unsharded run, byte for byte. Each shard ends with the line
# "#shard K/N of study ...", and the merge refuses a set that is not
# exactly shards 1..N of one study: a task that failed leaves no shard, so
# the merge tells that it is missing. --best belongs to the merge (every
# task would write the same file) and is refused here.
#   KERUNDA_CALC  the program (default: kerunda-calc on the PATH)
# A task given CPUs (--cpus-per-task) runs on that many threads, else on
# every core of its node.
#SBATCH --job-name=kerunda-study
#SBATCH --output=slurm-study-%A_%a.log
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: sbatch --array=1-N $0 OUTDIR STUDY-OPTIONS... PARAMFILE" >&2
  exit 64
fi
: "${SLURM_ARRAY_TASK_ID:?not a task of a job array: sbatch --array=1-N $0 ...}"
: "${SLURM_ARRAY_TASK_COUNT:?not a task of a job array}"
# The shards are numbered 1 to N with no gap, or blocks would be lost.
if [ "${SLURM_ARRAY_TASK_MIN:-1}" != 1 ] || [ "${SLURM_ARRAY_TASK_MAX:-$SLURM_ARRAY_TASK_COUNT}" != "$SLURM_ARRAY_TASK_COUNT" ]; then
  echo "$0: the array must be --array=1-N, not ${SLURM_ARRAY_TASK_MIN:-?}-${SLURM_ARRAY_TASK_MAX:-?}" >&2
  exit 64
fi

outdir=$1
shift
for arg in "$@"; do
  case $arg in
    --best | --best=*)
      echo "$0: --best is the merge's: kerunda-calc merge ... --best FILE --base PARAMFILE OUTDIR/shard-*.csv" >&2
      exit 64
      ;;
  esac
done
calc=${KERUNDA_CALC:-kerunda-calc}
jobs=()
if [ -n "${SLURM_CPUS_PER_TASK:-}" ]; then jobs=(--jobs "$SLURM_CPUS_PER_TASK"); fi

mkdir -p "$outdir"
shard=$(printf '%s/shard-%05d.csv' "$outdir" "$SLURM_ARRAY_TASK_ID")
# Written beside and renamed once whole: a task that fails (or is killed)
# leaves no shard that looks complete, and no part of one either.
trap 'rm -f "$shard.part"' EXIT
trap 'exit 143' TERM INT HUP
status=0
"$calc" study --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" "${jobs[@]}" "$@" >"$shard.part" || status=$?
if [ "$status" != 0 ]; then
  echo "$0: shard $SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT failed with exit status $status" >&2
  exit "$status"
fi
mv -f "$shard.part" "$shard"
