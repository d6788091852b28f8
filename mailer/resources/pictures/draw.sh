#!/bin/sh
# Draws Postvane's pictures: the program icon, the logo with open and closed eyes, and the
# three looks of each toolbar button (default: flat grey; up: raised, in colour; down: sunken,
# in colour). Needs ImageMagick; the results are committed, so building does not need it.
# Drawings are ImageMagick vector graphics (MVG) strings, made for 96 dots per inch and drawn
# again, larger, for 120, 144 and 192: the looks into the folders named so, the icons into the
# same files in every size. Edges stay whole pixels at every size.
set -eu
cd "$(dirname "$0")"

# $1 dots per inch, $2 a length at 96: the length at $1, halves away from zero.
at() { awk -v d="$1" -v n="$2" 'BEGIN { printf "%d", int(n * d / 96 + 0.5) }'; }
# The MVG that draws at $1 what is drawn for 96 (nothing added at 96 itself).
scale() { [ "$1" -eq 96 ] || awk -v d="$1" 'BEGIN { printf "scale %g,%g ", d / 96, d / 96 }'; }

# ---- icons, 32x32 at 96 dots per inch ------------------------------------------------
cat_head() {  # $1 eyes, $2 output, $3 dots per inch
    n=$(at "$3" 32)
    convert -size "${n}x$n" xc:none -draw "$(scale "$3")
        fill #8a8a8a stroke #303030 stroke-width 1
        polygon 5,13 7,2 14,9  polygon 27,13 25,2 18,9
        ellipse 16,18 12,11 0,360
        fill #f0a0b0 stroke none polygon 6,11 7,5 11,9  polygon 26,11 25,5 21,9
        $1
        fill #e06080 stroke #803040 polygon 14,20 18,20 16,22
        stroke #303030 fill none line 16,22 16,24  arc 12,22 16,27 0,90  arc 16,22 20,27 90,180
        stroke #f0f0f0 line 2,19 10,21  line 2,23 10,22  line 30,19 22,21  line 30,23 22,22" "$2"
}
program_icon() {  # $1 output, $2 dots per inch
    n=$(at "$2" 32)
    convert -size "${n}x$n" xc:none -draw "$(scale "$2")
        fill #1c4f9c stroke #0c2f5c roundrectangle 1,1 30,30 5,5
        fill white stroke #0c2f5c rectangle 5,13 26,27
        fill none stroke #1c4f9c line 5,13 15,21  line 26,13 16,21
        stroke #ffd040 stroke-width 2 line 16,3 16,10  line 9,6 22,6
        fill #ffd040 stroke none polygon 22,3 27,6 22,9" "$1"
}
logos_open="" logos_closed="" programs="" small=""
for dpi in 96 120 144 192; do
    cat_head "fill #60e060 stroke #204020 ellipse 11,15 3,3 0,360  ellipse 21,15 3,3 0,360
              fill black stroke none rectangle 11,13 11,17  rectangle 21,13 21,17" "logo_open_$dpi.png" "$dpi"
    cat_head "fill none stroke #202020 arc 8,13 14,17 0,180  arc 18,13 24,17 0,180" "logo_closed_$dpi.png" "$dpi"
    program_icon "postvane_$dpi.png" "$dpi"
    logos_open="$logos_open logo_open_$dpi.png" logos_closed="$logos_closed logo_closed_$dpi.png"
    programs="$programs postvane_$dpi.png"
    # The small icon, 16x16 at 96 dots per inch, is the large one made half as large.
    [ "$dpi" = 192 ] || small="$small ( postvane_$dpi.png -resize $(at "$dpi" 16)x$(at "$dpi" 16) )"
done
# shellcheck disable=SC2086
convert $programs $small postvane.ico
# shellcheck disable=SC2086
convert $logos_open logo_open.ico
# shellcheck disable=SC2086
convert $logos_closed logo_closed.ico
rm -f logo_open_*.png logo_closed_*.png postvane_*.png

# ---- toolbar looks, 45x40 at 96 dots per inch ---------------------------------------
# $1 dots per inch; the edges of the up and down looks, b pixels thick
edges() {
    w=$(at "$1" 45) h=$(at "$1" 40) b=$(at "$1" 1)
    top="" inner="" bottom="" sunk=""
    k=0
    while [ "$k" -lt "$b" ]; do
        top="$top line 0,$k $((w - 1)),$k  line $k,0 $k,$((h - 1))"
        inner="$inner line $b,$((h - 2 - k)) $((w - 1 - b)),$((h - 2 - k))  line $((w - 2 - k)),$b $((w - 2 - k)),$((h - 1 - b))"
        bottom="$bottom line 0,$((h - 1 - k)) $((w - 1)),$((h - 1 - k))  line $((w - 1 - k)),0 $((w - 1 - k)),$((h - 1))"
        sunk="$sunk line $b,$((b + k)) $((w - 1 - b)),$((b + k))  line $((b + k)),$b $((b + k)),$((h - 1 - b))"
        k=$((k + 1))
    done
}

# $1 name, $2 caption, $3 drawing in colour (about x 12-32, y 1-25), $4 dots per inch
look() {
    edges "$4"
    out=.
    [ "$4" -eq 96 ] || { out=$4; mkdir -p "$out"; }
    convert -size "${w}x$h" xc:'#c0c0c0' -draw "$(scale "$4")$3" \
        -font DejaVu-Sans -pointsize "$(awk -v d="$4" 'BEGIN { printf "%g", 9 * d / 96 }')" -fill black \
        -stroke none -gravity north -annotate "+0+$(at "$4" 27)" "$2" colour.png
    convert colour.png -colorspace gray -type truecolor "BMP3:$out/$1default.bmp"
    convert colour.png -draw "
        fill none stroke white $top
        stroke #808080 $inner
        stroke black $bottom" -type truecolor "BMP3:$out/$1up.bmp"
    convert colour.png -page "+$b+$b" -background '#c0c0c0' -flatten -draw "
        fill none stroke #808080 $top
        stroke black $sunk
        stroke white $bottom" -type truecolor "BMP3:$out/$1down.bmp"
    rm -f colour.png
    # The larger looks keep a palette of their colours instead (each has fewer than 256, so
    # none is lost): a third of the size.
    [ "$4" -eq 96 ] || for l in default up down; do
        convert "$out/$1$l.bmp" +dither -colors 256 -type palette -compress none "BMP3:$out/$1$l.bmp"
    done
}
button() {
    for dpi in 96 120 144 192; do look "$1" "$2" "$3" "$dpi"; done
}

button SU Single "
    fill #f0c8a0 stroke #604020 ellipse 22,10 6,7 0,360
    fill #3060c0 roundrectangle 13,18 31,25 4,4
    fill #604020 stroke none ellipse 22,5 6,3 180,360
    fill black point 20,10 point 24,10"
button SEC Security "
    fill none stroke #505050 stroke-width 2 arc 16,2 28,18 180,360
    stroke-width 1 fill #e0b020 stroke #705000 rectangle 14,10 30,25
    fill #a00000 stroke none font-size 11 font DejaVu-Sans-Bold text 18,23 'S'"
button LIST List "
    fill white stroke #404040 rectangle 14,2 30,25
    stroke #2050c0 line 17,7 27,7  line 17,11 27,11  line 17,15 27,15  line 17,19 24,19"
button ATT Att. "
    fill white stroke #404040 polygon 14,4 26,4 30,8 30,25 14,25
    fill none stroke #909090 line 17,13 27,13  line 17,17 27,17  line 17,21 25,21
    stroke #2060d0 stroke-width 2 roundrectangle 18,1 23,14 2,2"
button Xbtn Exit "
    fill #804010 stroke #402000 rectangle 12,2 28,25
    fill #202020 stroke none rectangle 14,4 26,25
    fill #b06020 stroke #402000 polygon 14,4 21,7 21,27 14,25
    stroke #e00000 stroke-width 3 line 24,9 33,18  line 33,9 24,18"
