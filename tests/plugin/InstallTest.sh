#!/bin/sh
# Installs the build into a temporary prefix and asks the desktop's own tools about the result, as a file
# manager would: shared-mime-info (through xdg-mime, on GNOME's gio) must know documents and palettes by
# name and by content, and the installed thumbnailer entry must produce a thumbnail when run as written.
# Usage: InstallTest.sh CMAKE BUILD-DIR SAMPLE-DOCUMENT
set -u
cmake="$1"
build="$2"
sample="$3"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

for file in bin/vantrel-thumbnailer lib/vantrel/plugins/libkorrin.so include/vantrel/ImagePlugin.h \
            share/mime/packages/vantrel.xml share/mime/mime.cache share/thumbnailers/vantrel.thumbnailer \
            share/icons/hicolor/scalable/mimetypes/application-x-vantrel-diagram.svg; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done

# The type of a file as the desktop sees it, with only the system's and the prefix's MIME databases.
mkdir "$work/home"
filetype() {
  XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
    xdg-mime query filetype "$1"
}
expect_type() {
  actual=$(filetype "$1")
  [ "$actual" = "$2" ] || fail "$1 is '$actual', not '$2'"
}
cp "$sample" "$work/drawing"
printf '\003VTp\023\000' > "$work/shapes.vtp"
cp "$work/shapes.vtp" "$work/shapes"
expect_type "$sample" application/x-vantrel-diagram
expect_type "$work/drawing" application/x-vantrel-diagram
expect_type "$work/shapes.vtp" application/x-vantrel-palette
expect_type "$work/shapes" application/x-vantrel-palette

# The entry's command line with the placeholders filled in, run from the prefix's programs.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/vantrel.thumbnailer")
command=$(echo "$exec_line" | sed "s|%s|64|; s|%i|$sample|; s|%o|$work/thumbnail.png|")
PATH="$prefix/bin:$PATH" sh -c "$command" || fail "the thumbnailer entry's command failed: $command"
case $(file -b "$work/thumbnail.png") in
  "PNG image data, 45 x 64,"*) ;;
  *) fail "the thumbnail is $(file -b "$work/thumbnail.png")" ;;
esac

[ "$failures" -eq 0 ] && echo "all install checks passed"
exit "$failures"
