#!/usr/bin/env bash
# Names the folder of fuzz/corpus and fuzz/regressions that holds a fuzz target's inputs: the loader and
# the searches both take collection files.
case "${1:?usage: tools/fuzz-inputs.sh TARGET}" in
  loader|searches) echo collection ;;
  *) echo "$1" ;;
esac
