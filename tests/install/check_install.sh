#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the files installed are exactly those
# the README lists under "It installs, under the prefix:", and that every hicolor PNG icon is as
# large as the folder it is in says, and that the installed program finds its application library.
#   check_install.sh CMAKE BUILD_DIR README
set -euo pipefail
cmake=$1 build=$2 readme=$3
prefix=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$prefix" "$out"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# The indented lines after the heading, up to the next line of text that is not indented.
listed=$(awk '/^It installs, under the prefix:/ { on = 1; next }
              on && /^    [^ ]/ { print $1; next }
              on && NF { exit }' "$readme" | sort)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [[ -z $listed ]]; then
  echo "the README lists no installed files" >&2
  exit 1
fi
if [[ $listed != "$installed" ]]; then
  echo "the installed files differ from the README's list (< README, > installed):" >&2
  diff <(echo "$listed") <(echo "$installed") >&2 || true
  exit 1
fi

for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(identify -format '%wx%h' "$png")
  if [[ $size != "$folder" ]]; then
    echo "$png is $size" >&2
    exit 1
  fi
done

# A command that needs the application library, run from the prefix: the program finds the library
# where the installation put it, relative to its own folder.
"$prefix/bin/rotavue" export "$build/samples/waterfall-spin.bmp" -o "$out/spin.gif"
if [[ ! -s $out/spin.gif ]]; then
  echo "the installed program wrote no GIF" >&2
  exit 1
fi
