#!/usr/bin/env python3
"""Lays every rendered sprite on one sheet, over a checkerboard so transparency shows, each with
its resource path and pixel size underneath. Standard library only; rsvg-convert does the drawing.

  contact_sheet.py --manifest assets/art/sprites.txt --assets build/assets --out sheet.png
  contact_sheet.py --files a.png b.png --out sheet.png
"""
import argparse
import base64
import html
import os
import struct
import subprocess
import sys
import tempfile

CELL = 220  # the longest side of a sprite on the sheet, in sheet pixels
LABEL = 34
PAD = 14
COLUMNS = 8


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def manifest_entries(manifest, assets):
    entries = []
    with open(manifest, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            resource = line.split()[0]
            entries.append((resource, os.path.join(assets, resource + ".png")))
    return entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest")
    parser.add_argument("--assets")
    parser.add_argument("--files", nargs="*")
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--columns", type=int, default=COLUMNS)
    args = parser.parse_args()

    if args.manifest:
        entries = manifest_entries(args.manifest, args.assets)
    else:
        entries = [(os.path.basename(p), p) for p in args.files or []]
    if not entries:
        sys.exit("nothing to show")

    columns = min(args.columns, len(entries))
    rows = (len(entries) + columns - 1) // columns
    width = columns * (CELL + PAD) + PAD
    height = rows * (CELL + LABEL + PAD) + PAD
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
        '<defs><pattern id="check" width="20" height="20" patternUnits="userSpaceOnUse">'
        '<rect width="20" height="20" fill="#9aa3ad"/><rect width="10" height="10" fill="#c9cfd6"/>'
        '<rect x="10" y="10" width="10" height="10" fill="#c9cfd6"/></pattern></defs>',
        f'<rect width="{width}" height="{height}" fill="#2b2f36"/>',
    ]
    missing = []
    for i, (name, path) in enumerate(entries):
        x = PAD + (i % columns) * (CELL + PAD)
        y = PAD + (i // columns) * (CELL + LABEL + PAD)
        parts.append(f'<rect x="{x}" y="{y}" width="{CELL}" height="{CELL}" fill="url(#check)"/>')
        if not os.path.exists(path):
            missing.append(name)
            parts.append(f'<text x="{x + 8}" y="{y + 30}" fill="#ff4040" font-size="18" '
                         f'font-family="DejaVu Sans">missing</text>')
            size_text = "?"
        else:
            w, h = png_size(path)
            scale = min(1.0, CELL / max(w, h)) if max(w, h) > CELL else min(CELL / max(w, h), 2.0)
            dw, dh = w * scale, h * scale
            with open(path, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            parts.append(f'<image x="{x + (CELL - dw) / 2:.1f}" y="{y + (CELL - dh) / 2:.1f}" '
                         f'width="{dw:.1f}" height="{dh:.1f}" href="data:image/png;base64,{data}"/>')
            size_text = f"{w}x{h}"
        label = html.escape(name.replace("Sprites/", ""))
        parts.append(f'<text x="{x + 2}" y="{y + CELL + 14}" fill="#e8ecf0" font-size="12" '
                     f'font-family="DejaVu Sans">{label}</text>')
        parts.append(f'<text x="{x + 2}" y="{y + CELL + 28}" fill="#98a2ad" font-size="11" '
                     f'font-family="DejaVu Sans">{size_text}</text>')
    parts.append("</svg>")

    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write("\n".join(parts))
        svg_path = f.name
    try:
        subprocess.run([args.rsvg, "-o", args.out, svg_path], check=True)
    finally:
        os.unlink(svg_path)
    if missing:
        sys.exit("missing sprites: " + ", ".join(missing))


if __name__ == "__main__":
    main()
