#!/bin/sh
# Draws Postvane's pictures: the program icon, the logo with open and closed eyes, and the
# three looks of each toolbar button (default: flat grey; up: raised, in colour; down: sunken,
# in colour). Needs ImageMagick; the results are committed, so building does not need it.
# Drawings are ImageMagick vector graphics (MVG) strings.
set -eu
cd "$(dirname "$0")"

# ---- 32x32 icons ---------------------------------------------------------------------
cat_head() {  # $1 eyes, $2 output
    convert -size 32x32 xc:none -draw "
        fill #8a8a8a stroke #303030 stroke-width 1
        polygon 5,13 7,2 14,9  polygon 27,13 25,2 18,9
        ellipse 16,18 12,11 0,360
        fill #f0a0b0 stroke none polygon 6,11 7,5 11,9  polygon 26,11 25,5 21,9
        $1
        fill #e06080 stroke #803040 polygon 14,20 18,20 16,22
        stroke #303030 fill none line 16,22 16,24  arc 12,22 16,27 0,90  arc 16,22 20,27 90,180
        stroke #f0f0f0 line 2,19 10,21  line 2,23 10,22  line 30,19 22,21  line 30,23 22,22" "$2"
}
cat_head "fill #60e060 stroke #204020 ellipse 11,15 3,3 0,360  ellipse 21,15 3,3 0,360
          fill black stroke none rectangle 11,13 11,17  rectangle 21,13 21,17" logo_open.png
cat_head "fill none stroke #202020 arc 8,13 14,17 0,180  arc 18,13 24,17 0,180" logo_closed.png

convert -size 32x32 xc:none -draw "
    fill #1c4f9c stroke #0c2f5c roundrectangle 1,1 30,30 5,5
    fill white stroke #0c2f5c rectangle 5,13 26,27
    fill none stroke #1c4f9c line 5,13 15,21  line 26,13 16,21
    stroke #ffd040 stroke-width 2 line 16,3 16,10  line 9,6 22,6
    fill #ffd040 stroke none polygon 22,3 27,6 22,9" postvane.png
convert postvane.png \( postvane.png -resize 16x16 \) postvane.ico
convert logo_open.png logo_open.ico
convert logo_closed.png logo_closed.ico
rm -f postvane.png logo_open.png logo_closed.png

# ---- 45x40 toolbar looks ------------------------------------------------------------
# $1 name, $2 caption, $3 drawing in colour (about x 12-32, y 1-25)
button() {
    convert -size 45x40 xc:'#c0c0c0' -draw "$3" \
        -font DejaVu-Sans -pointsize 9 -fill black -stroke none -gravity north -annotate +0+27 "$2" colour.png
    convert colour.png -colorspace gray -type truecolor "BMP3:$1default.bmp"
    convert colour.png -draw "
        fill none stroke white line 0,0 44,0  line 0,0 0,39
        stroke #808080 line 1,38 43,38  line 43,1 43,38
        stroke black line 0,39 44,39  line 44,0 44,39" -type truecolor "BMP3:$1up.bmp"
    convert colour.png -page +1+1 -background '#c0c0c0' -flatten -draw "
        fill none stroke #808080 line 0,0 44,0  line 0,0 0,39
        stroke black line 1,1 43,1  line 1,1 1,38
        stroke white line 0,39 44,39  line 44,0 44,39" -type truecolor "BMP3:$1down.bmp"
    rm -f colour.png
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
