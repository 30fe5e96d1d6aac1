#!/bin/sh
# Makes the video element's clips with ffmpeg (tests/data/animation; ffmpeg is not among the
# project's dependencies, install it to remake the committed clips): a silent raw clip of 20
# numbered frames (32 x 24, 10 per second), the same with a PCM sound track, and ffmpeg's own
# picture of frame 12 (the 12th frame, counted from 1) as the reference a player must show.
set -e
out="$(dirname "$0")/../tests/data/animation"
ffmpeg -v error -y -f lavfi -i "testsrc=size=32x24:rate=10" -frames:v 20 \
  -c:v rawvideo -pix_fmt bgr24 "$out/clip_silent.avi"
ffmpeg -v error -y -f lavfi -i "testsrc=size=32x24:rate=10" -f lavfi -i "sine=frequency=440:sample_rate=8000" \
  -frames:v 20 -t 2 -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le "$out/clip_sound.avi"
ffmpeg -v error -y -i "$out/clip_silent.avi" -vf "select=eq(n\,11)" -frames:v 1 -pix_fmt bgr24 \
  "$out/clip_frame12.bmp"
