#!/usr/bin/env python3
"""Writes the two alert sounds of the demo into a folder: NewJob.wav (a rising two-note chime,
played when the server announces a new job) and Timeout.wav (three short low beeps, played for
an escalation reminder). Both are our own: plain tones, 16-bit mono PCM at 11025 Hz, a few KB
each, made with nothing but the standard library.

    scripts/make-demo-sounds.py <folder> [--force]

Existing files are kept unless --force is given, so an operator's own sounds survive.
"""
import math
import os
import struct
import sys
import wave

RATE = 11025
VOLUME = 0.45  # of full scale


def tone(frequency, seconds, fade=0.012):
    """One note: a sine with a short fade in and out, so it does not click."""
    count = int(RATE * seconds)
    ramp = max(1, int(RATE * fade))
    samples = []
    for i in range(count):
        envelope = min(1.0, i / ramp, (count - 1 - i) / ramp)
        value = VOLUME * envelope * math.sin(2 * math.pi * frequency * i / RATE)
        # a little of the octave above makes a bell-like note
        value += 0.25 * VOLUME * envelope * math.sin(4 * math.pi * frequency * i / RATE)
        samples.append(value)
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


SOUNDS = {
    # a new job: two rising notes (E6, A6)
    "NewJob.wav": tone(1318.5, 0.14) + silence(0.03) + tone(1760.0, 0.22),
    # a time-out: three short low beeps (A4)
    "Timeout.wav": tone(440.0, 0.11) + silence(0.07) + tone(440.0, 0.11) + silence(0.07) + tone(440.0, 0.11),
}


def main(argv):
    args = [a for a in argv[1:] if a != "--force"]
    force = "--force" in argv[1:]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    folder = args[0]
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        path = os.path.join(folder, name)
        if os.path.exists(path) and not force:
            continue
        write(path, samples)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
