# Sourced by the shell benchmarks: `bench_data_folder NAME [FOLDER]` sets $data to a folder this run
# made and removes it when the script ends. Without FOLDER it is a new temporary one; a FOLDER given must
# not exist yet, so that a benchmark never deletes a folder of someone's own.
bench_data_folder() {
    local name=$1 given=${2:-}
    if [ -z "$given" ]; then
        data=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
    else
        mkdir -p "$(dirname "$given")"
        # mkdir without -p fails on anything already there: the test and the making are one step.
        if ! mkdir "$given" 2>/dev/null; then
            echo "$given exists: name a data folder that does not exist yet (the benchmark makes and removes it)" >&2
            exit 2
        fi
        data=$(cd "$given" && pwd)
    fi
    trap 'rm -rf "$data"' EXIT INT TERM
}
