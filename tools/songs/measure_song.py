#!/usr/bin/env python3
"""Render a score's module with Debian's adplay and measure it.

    measure_song.py SCORE [--channels]

Prints the mix's sample peak, then for every entry of the order list its RMS level,
peak and EBU R128 loudness (through ffmpeg); with --channels also each channel played
alone (gated loudness, so silence does not count, and spectral flatness), to balance
the patches by numbers.
Needs adplay (nuked emulator) and ffmpeg.
"""

import argparse
import array
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hsc_score  # noqa: E402

TICK_HZ = 18.2


def render(module, directory, name):
    path = os.path.join(directory, name + ".hsc")
    with open(path, "wb") as f:
        f.write(module)
    out = os.path.join(directory, name + ".wav")
    subprocess.run(["adplay", "-e", "nuked", "-O", "disk", "-d", out, "-o", path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return out


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, channels, samples


def db(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def levels(samples, start, end):
    part = samples[start:end]
    if not part:
        return -math.inf, -math.inf
    peak = max(max(part), -min(part))
    rms = math.sqrt(sum(s * s for s in part) / len(part))
    return db(rms / 32768), db(peak / 32768)


def loudness(path, start_s, length_s):
    result = subprocess.run(
        ["ffmpeg", "-hide_banner", "-nostats", "-ss", f"{start_s:.3f}", "-t", f"{length_s:.3f}",
         "-i", path, "-af", "ebur128", "-f", "null", "-"],
        capture_output=True, text=True, check=True)
    found = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", result.stderr)
    return float(found[-1]) if found else -math.inf


def spectrum(path):
    """Spectral flatness, each frame weighted by its mean magnitude: near 1 for noise (the
    snare and hat patches), near 0 for tones."""
    with tempfile.NamedTemporaryFile(suffix=".txt") as stats:
        subprocess.run(
            ["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
             f"aspectralstats,ametadata=mode=print:file={stats.name}", "-f", "null", "-"],
            capture_output=True, check=True)
        text = open(stats.name, encoding="utf-8").read()
    total = flatness = 0.0
    for frame in text.split("frame:")[1:]:
        values = dict(re.findall(r"aspectralstats\.1\.(\w+)=(\S+)", frame))
        try:
            weight, f = float(values["mean"]), float(values["flatness"])
        except (KeyError, ValueError):
            continue
        if math.isfinite(weight * f):
            total, flatness = total + weight, flatness + weight * f
    return flatness / total if total else 0.0


def sections(song):
    """(label, start, end) in seconds for every order entry."""
    ticks = 2
    clock = 0
    bounds = {}
    for position, pattern, row in hsc_score.play_rows(song):
        for number in range(hsc_score.CHANNELS):
            cell = pattern.cells[number][row]
            if cell.kind != "instr" and cell.effect & 0xF0 == 0xF0:
                ticks = (cell.effect & 0x0F) + 1
        start = bounds.get(position, (pattern, clock))[1]
        clock += ticks
        bounds[position] = (pattern, start, clock)
    return [(f"{position:2d}: pattern {pattern.number:2d} {pattern.title[:28]}",
             start / TICK_HZ, end / TICK_HZ)
            for position, (pattern, start, end) in sorted(bounds.items())]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("score")
    parser.add_argument("--channels", action="store_true")
    args = parser.parse_args(argv)
    with open(args.score, encoding="utf-8") as f:
        text = f.read()
    song, module = hsc_score.compile_score(text)
    with tempfile.TemporaryDirectory() as tmp:
        path = render(module, tmp, "mix")
        rate, width, samples = read_wav(path)
        _, peak = levels(samples, 0, len(samples))
        print(f"{song.name}: {len(samples) / width / rate:.1f} s, sample peak {peak:.2f} dBFS")
        for label, start, end in sections(song):
            a, b = int(start * rate) * width, int(end * rate) * width
            rms, part_peak = levels(samples, a, b)
            lufs = loudness(path, start, end - start)
            print(f"  {label:<44} RMS {rms:6.1f} dBFS  peak {part_peak:6.1f} dBFS  "
                  f"{lufs:6.1f} LUFS")
        if args.channels:
            for channel in sorted(song.channels.values(), key=lambda c: c.number):
                _, alone = hsc_score.compile_score(text, [channel.name])
                solo = render(alone, tmp, channel.name)
                rate, width, samples = read_wav(solo)
                _, peak = levels(samples, 0, len(samples))
                lufs = loudness(solo, 0, len(samples) / width / rate)
                flatness = spectrum(solo)
                print(f"  channel {channel.number} {channel.name:<10} alone {lufs:6.1f} LUFS  "
                      f"peak {peak:6.1f} dBFS  spectral flatness {flatness:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
