#!/bin/sh
# Makes Rigwell's pictures for the screens of 120, 144 and 192 dots per inch from those drawn
# for 96: the begin dialog's install picture (install.bmp, 64x64 at 96) into install_<dpi>.bmp,
# and the program icon (welcome.ico, 32x32 and 16x16 at 96), every size in the one file.
# Pixels are repeated, never blended: the pictures keep their edges and their very colours,
# so the grey that the begin dialog turns into the face colour stays that grey. Needs
# ImageMagick; the results are committed, so building does not need it.
set -eu
cd "$(dirname "$0")"

# $1 picture, $2 dots per inch, $3 output
larger() { convert "$1" -filter point -resize "$(($2 * 100 / 96))%" "$3"; }

convert 'welcome.ico[0]' large_96.png
convert 'welcome.ico[1]' small_96.png
icons="large_96.png" smalls="small_96.png"
for dpi in 120 144 192; do
    larger install.bmp "$dpi" "install_$dpi.png"
    convert "install_$dpi.png" -type palette "BMP3:install_$dpi.bmp"
    larger large_96.png "$dpi" "large_$dpi.png"
    icons="$icons large_$dpi.png"
    # The small icon at 192 would be as large as the large one at 96.
    [ "$dpi" = 192 ] || { larger small_96.png "$dpi" "small_$dpi.png"; smalls="$smalls small_$dpi.png"; }
done
# shellcheck disable=SC2086
convert $icons $smalls welcome.ico
rm -f large_*.png small_*.png install_*.png
