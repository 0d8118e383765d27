#!/usr/bin/env bash
# Makes the Photoshop documents of the PSD reader's tests with ImageMagick from one small PNG, and the
# PNG's own pixels beside them as raw RGBA and grey bytes: what each document must decode to.
#   tests/data/viewer/psd/make-psd.sh
set -euo pipefail
cd "$(dirname "$0")"
convert -size 13x7 gradient:'#ff2000-#0040ff' \( -size 13x7 gradient:'#ffffff-#202020' -rotate 0 \) \
    -alpha off -compose CopyOpacity -composite -depth 8 -define png:color-type=6 source.png
convert source.png -alpha off -depth 8 -compress none rgb8-raw.psd
convert source.png -alpha off -depth 8 -compress RLE rgb8-rle.psd
convert source.png -alpha off -depth 16 -compress RLE rgb16-rle.psd
convert source.png -alpha off -colorspace Gray -depth 8 -compress RLE grey8-rle.psd
convert source.png -depth 8 -compress RLE rgba8-rle.psd
convert source.png -depth 8 rgba:source.rgba
convert source.png -alpha off -colorspace Gray -depth 8 gray:source.gray
