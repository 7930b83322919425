#!/usr/bin/env bash
# A real Slurm cluster of one node on this machine: a study run as a 4-shard
# job array and merged must give the bytes of the same study run whole.
#   scripts/cluster-test.sh [KERUNDA-CALC]   (default: build/cli/kerunda-calc)
# Installs Debian's slurm-wlm and munge when missing (apt-get as root, sudo
# otherwise). munged, slurmctld and slurmd run from a configuration in a
# temporary folder, on ports of their own and the address 127.0.0.1, and each
# is stopped by its own pid when the script ends, however it ends.
# As root the daemons and the jobs run as root. Run as another user, the
# installation needs sudo, and the daemons and the jobs run as that user
# (an unprivileged slurmd starts jobs of its own user only, which is all
# this test submits).
#   KERUNDA_CLUSTER_TIMEOUT  seconds the cluster and each job array may take (default 180)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
calc=$(realpath "${1:-build/cli/kerunda-calc}")
timeout_s=${KERUNDA_CLUSTER_TIMEOUT:-180}
[ -x "$calc" ] || { echo "cluster-test: no program $calc; build first" >&2; exit 2; }

if ! command -v sbatch >/dev/null || ! command -v slurmctld >/dev/null || ! command -v slurmd >/dev/null ||
   ! command -v munged >/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends slurm-wlm munge
fi
# Debian keeps the daemons in sbin, not on every user's PATH.
PATH=$PATH:/usr/sbin:/sbin

work=$(mktemp -d "${TMPDIR:-/tmp}/kerunda-cluster.XXXXXX")
pids=()
waits=()
cleanup() {
  local status=$?
  # The submitters first: an sbatch --wait would outlive its controller.
  for pid in "${waits[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The daemons in the reverse order of their start, each by its own pid.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$status" != 0 ]; then
    for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }; done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

user=$(id -un)
node=$(hostname -s)
mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/out"
chmod 700 "$work/munge"
head -c 1024 /dev/urandom >"$work/munge/munge.key"
chmod 400 "$work/munge/munge.key"
socket=$work/munge/munge.socket
munged --foreground --force --socket="$socket" --key-file="$work/munge/munge.key" \
  --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
  --log-file="$work/munged.log" >>"$work/munged.log" 2>&1 &
pids+=($!)

# Ports of this run's own, so that a cluster already on the machine (or
# another run of this test) is not disturbed.
in_use() { command -v ss >/dev/null && ss -Htan 2>/dev/null | awk '{print $4}' | grep -Eq ":($1|$(($1 + 1)))\$"; }
port=$((20000 + (RANDOM % 2000) * 2))
for _ in $(seq 20); do in_use "$port" || break; port=$((20000 + (RANDOM % 2000) * 2)); done
# The node as slurmd finds it (CPUs, sockets, memory), so that it does not
# drain itself for a configuration that claims more than there is.
hardware=$(slurmd -C | head -n 1 | sed -e 's/^NodeName=[^ ]* //' -e 's/ *UpTime=.*//')
cat >"$work/slurm.conf" <<CONF
ClusterName=kerunda
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
KillWait=5
NodeName=$node NodeAddr=127.0.0.1 $hardware State=UNKNOWN
PartitionName=kerunda Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf

for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { echo "cluster-test: munged did not start" >&2; exit 1; }
slurmctld -D -i -f "$SLURM_CONF" >>"$work/slurmctld.log" 2>&1 &
pids+=($!)
slurmd -D -N "$node" -f "$SLURM_CONF" >>"$work/slurmd.log" 2>&1 &
pids+=($!)

# Until the node takes jobs.
deadline=$((SECONDS + timeout_s))
until [ "$(sinfo -h -n "$node" -o %t 2>/dev/null)" = idle ]; do
  if [ $SECONDS -ge $deadline ]; then
    echo "cluster-test: the node did not come up in $timeout_s s: $(sinfo -h -o '%t %E' 2>&1)" >&2
    exit 1
  fi
  sleep 0.5
done

# A real study of the default car: four axes, among them a design rule.
table=$work/vuz.txt
printf '%s\r\n' sezeni=78 stani=62 m_prazdna_skrin_bez_sek=14000 m_cel_podvozek=6500 m_dvojkoli=1100 \
  max_v=160 prim_n_pruzin=4 sek_n_pruzin=4 prim_l1=180 sek_l1=300 prim_d=229 sek_d=250 naprav=2 m_h2o=400 >"$table"
study=(--vary sek_l1=280:360:20 --vary prim_l1=220:280:20 --vary mezera_f8=8:14:2 --vary sek_d=220:260:20
       --coef wahl,uic)

# Three job arrays at once, each with its own ranking options.
names=(plain ranked conforming)
options=("" "--minimize spring_mass --top 5" "--conforming --maximize f_loaded")
for i in "${!names[@]}"; do
  read -r -a opts <<<"${options[$i]}"
  mkdir -p "$work/out/${names[$i]}"
  timeout "$timeout_s" sbatch --wait --quiet --array=1-4 --chdir="$work" --output="$work/${names[$i]}-%a.log" \
    --export=ALL,KERUNDA_CALC="$calc" "$root/scripts/slurm-study.sh" "$work/out/${names[$i]}" "${study[@]}" \
    "${opts[@]}" "$table" &
  waits+=($!)
done
for i in "${!names[@]}"; do
  wait "${waits[$i]}" || { echo "cluster-test: ${names[$i]}: the job array failed" >&2; exit 1; }
done
for i in "${!names[@]}"; do
  read -r -a opts <<<"${options[$i]}"
  name=${names[$i]}
  "$calc" merge "${opts[@]}" "$work/out/$name"/shard-*.csv >"$work/$name-merged.csv"
  "$calc" study "${study[@]}" "${opts[@]}" "$table" >"$work/$name-single.csv"
  if ! cmp -s "$work/$name-merged.csv" "$work/$name-single.csv"; then
    echo "cluster-test: $name: the merged shards differ from the single run" >&2
    diff "$work/$name-merged.csv" "$work/$name-single.csv" | head -n 20 >&2
    exit 1
  fi
  echo "cluster-test: $name: 4 shards merged equal the single run ($(($(wc -l <"$work/$name-single.csv") - 1)) rows)"
done
