#!/usr/bin/env python3
# Decodes an animated GIF or WebP with Pillow as a viewer shows it, frame by frame.
# Prints one JSON line (frames, width, height, loop, durations, the box each frame's image covers),
# then every frame as raw RGB bytes.
# Exits with 77 when Pillow is not installed.
import json
import sys

try:
    from PIL import Image
except ImportError:
    sys.stderr.write("Pillow is not installed\n")
    sys.exit(77)

with Image.open(sys.argv[1]) as gif:
    durations = []
    boxes = []
    pixels = []
    for index in range(gif.n_frames):
        gif.seek(index)
        # A WebP frame is always the whole picture to Pillow.
        boxes.append(list(gif.tile[0][1]) if gif.tile else [0, 0, gif.width, gif.height])
        pixels.append(gif.convert("RGB").tobytes())
        # Read once the frame is decoded: Pillow sets a WebP frame's duration only then.
        durations.append(gif.info.get("duration"))
    header = {"frames": gif.n_frames, "width": gif.width, "height": gif.height,
              "loop": gif.info.get("loop"), "durations": durations, "boxes": boxes}
sys.stdout.buffer.write(json.dumps(header).encode() + b"\n" + b"".join(pixels))
