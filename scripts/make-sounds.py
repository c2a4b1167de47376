#!/usr/bin/env python3
"""Makes the console's own sounds in data/Sounds: 16-bit mono PCM WAV, 22050 Hz.

Run once when a sound is to change; the WAV files are committed.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "Sounds")


def tone(freq, seconds, volume=0.5, fade=0.01):
    n = int(RATE * seconds)
    f = int(RATE * fade)
    out = []
    for i in range(n):
        env = min(1.0, i / f if f else 1.0, (n - i) / f if f else 1.0)
        out.append(volume * env * math.sin(2 * math.pi * freq * i / RATE))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def shot(seconds, decay, low, volume=0.9, rng=None):
    """A burst of noise with a fast attack and an exponential decay, low-passed by `low`."""
    rng = rng or random.Random(1)
    out, y = [], 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        y += low * (rng.uniform(-1, 1) - y)
        out.append(volume * math.exp(-t / decay) * y * 3)
    return out


def save(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    print(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    beep = tone(880, 0.25)
    save("Три_сигнала.WAV", beep + silence(0.5) + beep + silence(0.5) + tone(1320, 0.6))
    save("Выстрел_ПМ.WAV", shot(0.35, 0.05, 0.35))
    save("Стрельба_закончена.WAV", tone(988, 0.3) + tone(784, 0.3) + tone(659, 0.6))
    save("Старый_выстрел.wav", shot(0.6, 0.12, 0.12, rng=random.Random(7)))


if __name__ == "__main__":
    main()
