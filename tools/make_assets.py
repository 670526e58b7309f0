#!/usr/bin/env python3
"""Writes the game's sounds and pictures under assets/resources, synthesized from the notes and
shapes below, so that every byte of them can be remade and changed from this file.

   python3 tools/make_assets.py            (or --out DIR to write somewhere else)

Sounds: sounds/*.wav, 22050 Hz mono 16-bit PCM: the battle's music (an intro and two themes that
take turns) and the short effects. Pictures: ITEM/<code>.png, the 64 x 64 item icons, one colour and
one shape per basic item so they read at the size of an inventory slot; textures/lightning.png, the
tesla tower's line; and the material that draws it. The output is the same on every run.
"""
import argparse
import json
import math
import os
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")
RATE = 22050


# ---- Numbers that look random, the same on every run ------------------------------------------

class Noise:
    """xorshift32: white noise and small jitters for the crackle, the thuds and the lightning."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self):
        """-1 to 1."""
        return self.next() / 0x7FFFFFFF - 1.0


# ---- Sound ---------------------------------------------------------------------------------

def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, start, samples, gain=1.0):
    """Adds `samples` into `into` from `start` seconds on; what falls past the end is cut."""
    offset = int(round(start * RATE))
    end = min(len(into), offset + len(samples))
    for i in range(max(0, offset), end):
        into[i] += samples[i - offset] * gain


def envelope(n, attack, release, decay=None):
    """Linear attack and release in seconds; with `decay`, an exponential fall (its time constant)
    in between, else a flat hold."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        level = min(1.0, i / a)
        if decay:
            level *= math.exp(-max(0, i - a) / (decay * RATE))
        if i > n - r:
            level *= max(0.0, (n - i) / r)
        out.append(level)
    return out


def voice(freq, seconds, partials, attack=0.01, release=0.08, decay=None, vibrato=0.0):
    """A note of a few harmonics [(multiple, amplitude)] under an envelope."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.0 * t))
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for multiple, amplitude in partials:
            s += amplitude * math.sin(multiple * phase)
        out.append(s * env[i])
    return out


# Instruments: a soft bell for the tunes, a warm pad for the chords, a round bass.
def bell(note, seconds):
    return voice(midi(note), seconds + 0.6, [(1, 1.0), (2, 0.35), (3, 0.12), (4.02, 0.05)], attack=0.005, release=0.3,
                 decay=0.55)


def pad(note, seconds):
    return voice(midi(note), seconds, [(1, 1.0), (2, 0.2), (3, 0.08)], attack=0.35, release=0.45, vibrato=0.002)


def bass(note, seconds):
    return voice(midi(note), seconds, [(1, 1.0), (2, 0.3)], attack=0.01, release=0.12, decay=0.6)


def pluck(note, seconds):
    return voice(midi(note), seconds + 0.3, [(1, 1.0), (2, 0.5), (3, 0.25), (5, 0.08)], attack=0.003, release=0.15,
                 decay=0.18)


def normalized(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_ends(samples, fade_in=0.001, fade_out=0.01):
    """A millisecond in and a few out, so that a clip starts and ends without a click but keeps the
    attack of a tick or a pluck."""
    n_in = min(len(samples) // 2, int(fade_in * RATE))
    n_out = min(len(samples) // 2, int(fade_out * RATE))
    for i in range(n_in):
        samples[i] *= i / n_in
    for i in range(n_out):
        samples[-1 - i] *= i / n_out
    return samples


def fade_out(samples, seconds):
    """The last notes' ring must not run into the next clip's first beat."""
    n = int(seconds * RATE)
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


def write_wav(root, path, samples, peak):
    samples = normalized(fade_ends(samples), peak)
    file = os.path.join(root, path + ".wav")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    frames = struct.pack("<%dh" % len(samples), *(int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    with wave.open(file, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


# ---- The music --------------------------------------------------------------------------------
#
# Both themes are 8 bars of 4/4 at 96 beats a minute: 20 s each, and they take turns, so each one
# ends on its tonic with its last notes faded before the bar line. The intro is 4 slow bars that end
# on the dominant, leading into the first theme.

CHORDS = {"C": [60, 64, 67], "G": [55, 59, 62], "Am": [57, 60, 64], "F": [53, 57, 60], "Em": [52, 55, 59]}
ROOTS = {"C": 48, "G": 43, "Am": 45, "F": 41, "Em": 40}

# per bar: (beat, note, beats)
THEME0 = {
    "chords": ["C", "G", "Am", "F", "C", "G", "F", "C"],
    "tune": [
        [(0, 76, 1), (1, 79, 1), (2, 81, 1), (3, 79, 1)],
        [(0, 74, 1.5), (1.5, 71, 0.5), (2, 74, 1), (3, 79, 1)],
        [(0, 72, 1), (1, 76, 1), (2, 81, 1.5), (3.5, 79, 0.5)],
        [(0, 77, 1), (1, 76, 1), (2, 72, 2)],
        [(0, 76, 0.5), (0.5, 79, 0.5), (1, 84, 1), (2, 81, 1), (3, 79, 1)],
        [(0, 79, 1), (1, 74, 1), (2, 71, 1), (3, 74, 1)],
        [(0, 72, 1), (1, 77, 1), (2, 76, 1), (3, 74, 1)],
        [(0, 72, 3)],
    ],
}
THEME1 = {
    "chords": ["Am", "F", "C", "G", "Am", "F", "G", "Am"],
    "tune": [
        [(0, 76, 1.5), (1.5, 74, 0.5), (2, 72, 1), (3, 69, 1)],
        [(0, 72, 1), (1, 74, 1), (2, 76, 2)],
        [(0, 79, 1), (1, 76, 1), (2, 74, 1), (3, 72, 1)],
        [(0, 74, 3), (3, 71, 1)],
        [(0, 69, 1), (1, 72, 1), (2, 76, 1), (3, 81, 1)],
        [(0, 79, 1.5), (1.5, 77, 0.5), (2, 76, 2)],
        [(0, 74, 1), (1, 76, 1), (2, 79, 1), (3, 74, 1)],
        [(0, 76, 1), (1, 72, 1), (2, 69, 2)],
    ],
}


def theme(song, arpeggio):
    """Pad chords (or, with `arpeggio`, plucked eighth notes over the chord), a bass on beats 1 and
    3, and the tune on the bell."""
    beat = 60 / 96
    bar = 4 * beat
    out = buffer(len(song["chords"]) * bar)
    for index, name in enumerate(song["chords"]):
        start = index * bar
        last = index == len(song["chords"]) - 1
        if arpeggio:
            order = CHORDS[name] + [CHORDS[name][0] + 12, CHORDS[name][1] + 12] + CHORDS[name][::-1]
            for step in range(8):
                mix(out, start + step * beat / 2, pluck(order[step % len(order)], beat / 2), 0.16)
        else:
            for note in CHORDS[name]:
                mix(out, start, pad(note, bar * (0.85 if last else 1.02)), 0.1)
        for half in (0, 2):
            mix(out, start + half * beat, bass(ROOTS[name], 2 * beat * 0.95), 0.45)
        for at, note, beats in song["tune"][index]:
            mix(out, start + at * beat, bell(note, beats * beat * 0.9), 0.38)
    return fade_out(out, 0.6)


def intro():
    beat = 0.5
    bar = 4 * beat
    out = buffer(4 * bar)
    for index, name in enumerate(["C", "Am", "F", "G"]):
        start = index * bar
        for note in CHORDS[name]:
            mix(out, start, pad(note, bar * 1.05), 0.1)
        mix(out, start, bass(ROOTS[name], bar * 0.9), 0.4)
        # a rising arpeggio on the bell, one chord tone a beat, the top an octave up
        notes = CHORDS[name] + [CHORDS[name][0] + 12]
        for step, note in enumerate(notes):
            mix(out, start + step * beat, bell(note + 12, beat * 0.9), 0.3)
    return fade_out(out, 0.5)


# ---- The effects ------------------------------------------------------------------------------

def shot():
    """A short plucked string: Karplus-Strong, bright at first and dying fast."""
    noise = Noise(7)
    period = int(RATE / 330)
    line = [noise.uniform() for _ in range(period)]
    out = []
    for i in range(int(0.28 * RATE)):
        j = i % period
        value = line[j]
        line[j] = 0.5 * (line[j] + line[(j + 1) % period]) * 0.985
        out.append(value)
    env = envelope(len(out), 0.001, 0.05, decay=0.08)
    return [s * e for s, e in zip(out, env)]


def zap():
    """The tesla's crackle: a buzzing saw under bursts of noise that flicker on and off."""
    noise = Noise(11)
    n = int(0.42 * RATE)
    env = envelope(n, 0.004, 0.08, decay=0.2)
    out = []
    gate = 1.0
    smooth = 0.0
    for i in range(n):
        if i % int(0.012 * RATE) == 0:
            gate = 1.0 if noise.uniform() > -0.3 else 0.15
        saw = 2 * ((i * 110 / RATE) % 1.0) - 1
        raw = noise.uniform()
        smooth += 0.6 * (raw - smooth)  # takes the hiss off the top
        out.append((0.35 * saw + 0.8 * smooth) * gate * env[i])
    return out


def coin():
    """A bright ding: two bell tones a fourth apart, the second right after the first."""
    out = buffer(0.5)
    mix(out, 0, voice(midi(83), 0.5, [(1, 1.0), (2.0, 0.25), (3.0, 0.1)], attack=0.002, release=0.1, decay=0.12), 0.6)
    mix(out, 0.07, voice(midi(88), 0.43, [(1, 1.0), (2.0, 0.25), (3.0, 0.1)], attack=0.002, release=0.1, decay=0.18), 0.8)
    return out


def thud(seconds, start_freq, end_freq, noise_level, seed):
    """A low drum hit: a sine falling in pitch with a little low noise on its front."""
    noise = Noise(seed)
    n = int(seconds * RATE)
    env = envelope(n, 0.002, 0.05, decay=seconds / 3.5)
    out = []
    phase = 0.0
    smooth = 0.0
    for i in range(n):
        t = i / n
        freq = start_freq * (end_freq / start_freq) ** t
        phase += 2 * math.pi * freq / RATE
        smooth += 0.08 * (noise.uniform() - smooth)
        hit = math.exp(-i / (0.02 * RATE))
        out.append((math.sin(phase) + noise_level * smooth * hit * 4) * env[i])
    return out


def drop():
    return thud(0.3, 140, 50, 0.5, 3)


def arrive():
    """Heavier than the drop, with a crunch: the home tower is hit."""
    body = thud(0.7, 90, 35, 1.0, 5)
    return [math.tanh(2.2 * s) for s in body]


def upgrade():
    """A rising arpeggio, C E G C, on the bell with a short tail."""
    out = buffer(0.75)
    for step, note in enumerate([72, 76, 79, 84]):
        mix(out, step * 0.085, voice(midi(note), 0.4, [(1, 1.0), (2, 0.3), (3, 0.1)], attack=0.003, release=0.08,
                                     decay=0.12), 0.5 + 0.1 * step)
    return out


def click():
    """A UI tick: a few milliseconds of high tone and noise."""
    noise = Noise(13)
    n = int(0.04 * RATE)
    return [(0.6 * math.sin(2 * math.pi * 2400 * i / RATE) + 0.4 * noise.uniform()) * math.exp(-i / (0.004 * RATE))
            for i in range(n)]


def step():
    """An enemy's footstep: a soft scuff, barely there."""
    noise = Noise(17)
    n = int(0.09 * RATE)
    out = []
    smooth = 0.0
    for i in range(n):
        smooth += 0.05 * (noise.uniform() - smooth)
        out.append(smooth * math.sin(math.pi * i / n))
    return out


def write_sounds(root):
    write_wav(root, "sounds/music/intro", intro(), 0.8)
    write_wav(root, "sounds/music/theme0", theme(THEME0, arpeggio=False), 0.8)
    write_wav(root, "sounds/music/theme1", theme(THEME1, arpeggio=True), 0.8)
    write_wav(root, "sounds/shot", shot(), 0.6)
    write_wav(root, "sounds/zap", zap(), 0.55)
    write_wav(root, "sounds/coin", coin(), 0.6)
    write_wav(root, "sounds/drop", drop(), 0.7)
    write_wav(root, "sounds/upgrade", upgrade(), 0.6)
    write_wav(root, "sounds/click", click(), 0.5)
    write_wav(root, "sounds/arrive", arrive(), 0.8)
    write_wav(root, "sounds/enemy", step(), 0.12)


# ---- Pictures -------------------------------------------------------------------------------
#
# Shapes are signed distances in a square from -1 to 1 (y up): negative inside. Each pixel takes the
# coverage of its centre, which gives smooth edges at one sample a pixel.

def write_png(root, path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    file = os.path.join(root, path + ".png")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                  chunk(b"IEND", b""))


def clamp(x, lo=0.0, hi=1.0):
    return max(lo, min(hi, x))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, r):
    def sd(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        t = clamp((px * ex + py * ey) / (ex * ex + ey * ey))
        return math.hypot(px - ex * t, py - ey * t) - r
    return sd


def box(cx, cy, hx, hy, round_by=0.0):
    def sd(x, y):
        qx, qy = abs(x - cx) - hx + round_by, abs(y - cy) - hy + round_by
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_by
    return sd


def polygon(points):
    def sd(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1
        j = len(points) - 1
        for i in range(len(points)):
            vx, vy = points[i]
            ex, ey = points[j][0] - vx, points[j][1] - vy
            wx, wy = x - vx, y - vy
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            above, below, left = y >= vy, y < points[j][1], ex * wy > ey * wx
            if (above and below and left) or (not above and not below and not left):
                sign = -sign
            j = i
        return sign * math.sqrt(d)
    return sd


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def ring(shape, half_width):
    return lambda x, y: abs(shape(x, y)) - half_width


def placed(shape, cx, cy, scale, angle=0.0):
    """The shape scaled by `scale`, turned by `angle` degrees (counter-clockwise) and moved."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sd(x, y):
        px, py = (x - cx) / scale, (y - cy) / scale
        return shape(c * px + s * py, -s * px + c * py) * scale
    return sd


def render(size, layers):
    """layers, bottom first: (shape, (r, g, b, a)). Straight alpha, composited 'over'."""
    pixel = 2.0 / size
    rows = []
    for row in range(size):
        y = 1 - (row + 0.5) * pixel
        line = []
        for column in range(size):
            x = -1 + (column + 0.5) * pixel
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = clamp(0.5 - shape(x, y) / pixel) * ca
                if cover <= 0:
                    continue
                out_a = cover + a * (1 - cover)
                r = (cr * cover + r * a * (1 - cover)) / out_a
                g = (cg * cover + g * a * (1 - cover)) / out_a
                b = (cb * cover + b * a * (1 - cover)) / out_a
                a = out_a
            line.append((r, g, b, a))
        rows.append(line)
    return rows


# The basic items' shapes and colours: each icon reads by its shape alone and by its colour alone.
def sword():
    blade = polygon([(0, 0.92), (0.15, 0.66), (0.15, -0.3), (-0.15, -0.3), (-0.15, 0.66)])
    guard = box(0, -0.38, 0.44, 0.09, 0.05)
    grip = box(0, -0.62, 0.08, 0.2)
    pommel = circle(0, -0.86, 0.11)
    return placed(union(blade, guard, grip, pommel), 0, 0, 0.95, -45)


def chevrons():
    parts = []
    for x in (-0.38, 0.22):
        parts.append(segment(x - 0.22, 0.5, x + 0.22, 0, 0.13))
        parts.append(segment(x + 0.22, 0, x - 0.22, -0.5, 0.13))
    return union(*parts)


def star():
    points = []
    for k in range(10):
        angle = math.radians(90 + 36 * k)
        r = 0.92 if k % 2 == 0 else 0.4
        points.append((r * math.cos(angle), r * math.sin(angle) - 0.04))
    return polygon(points)


def drop_shape():
    cx, cy, r, tip = 0.0, -0.28, 0.52, 0.88
    d = tip - cy
    # where the lines from the tip touch the circle
    cos_t = r / d
    sin_t = math.sqrt(1 - cos_t * cos_t)
    left, right = (cx - r * sin_t, cy + r * cos_t), (cx + r * sin_t, cy + r * cos_t)
    return union(circle(cx, cy, r), polygon([(cx, tip), right, (cx, cy), left]))


def snowflake():
    parts = []
    for k in range(6):
        angle = math.radians(90 + 60 * k)
        dx, dy = math.cos(angle), math.sin(angle)
        parts.append(segment(0, 0, 0.82 * dx, 0.82 * dy, 0.085))
        for side in (-1, 1):
            branch = angle + side * math.radians(45)
            bx, by = 0.5 * dx, 0.5 * dy
            parts.append(segment(bx, by, bx + 0.26 * math.cos(branch), by + 0.26 * math.sin(branch), 0.065))
    return union(*parts)


BASIC = {
    "ad": (sword, (0.92, 0.22, 0.2)),
    "as": (chevrons, (1.0, 0.84, 0.15)),
    "critical": (star, (1.0, 0.55, 0.1)),
    "poison": (drop_shape, (0.35, 0.85, 0.25)),
    "slow": (snowflake, (0.6, 0.88, 1.0)),
}
# the words of the pair codes
WORDS = {"ad": "ad", "as": "as", "crit": "critical", "poison": "poison", "slow": "slow"}
OUTLINE = (0.08, 0.07, 0.09, 0.92)
GOLD = (1.0, 0.78, 0.2, 1.0)

ITEM_CODES = ["ad", "as", "critical", "poison", "slow", "ad+as", "ad+crit", "ad+poison", "ad+slow", "as+crit",
              "as+poison", "as+slow", "poison+crit", "poison+slow", "slow+crit", "adOP", "asOP", "critOP", "poisonOP",
              "slowOP"]


def outlined(word, cx=0.0, cy=0.0, scale=1.0):
    """A basic shape in its colour with a dark edge, so it stands out on any background."""
    make, colour = BASIC[word]
    shape = placed(make(), cx, cy, scale)
    edge = 0.075 * max(scale, 0.6)
    return [(lambda x, y, s=shape: s(x, y) - edge, OUTLINE), (shape, colour + (1.0,))]


def item_layers(code):
    if code in BASIC:
        return outlined(code)
    if code.endswith("OP"):
        word = WORDS.get(code[:-2], code[:-2])
        return ([(circle(0, 0, 0.99), OUTLINE), (circle(0, 0, 0.93), GOLD), (circle(0, 0, 0.8), OUTLINE),
                 (circle(0, 0, 0.76), (0.2, 0.17, 0.12, 0.85)),
                 (ring(circle(0, 0, 0.865), 0.012), (1.0, 0.95, 0.7, 0.7))] +  # a glint along the ring
                outlined(word, 0, 0, 0.66))
    first, second = (WORDS[w] for w in code.split("+"))
    return ([(circle(0, 0, 0.98), (0.12, 0.12, 0.14, 0.9)), (circle(0, 0, 0.92), (0.36, 0.38, 0.43, 1.0))] +
            outlined(first, -0.44, 0.02, 0.47) + outlined(second, 0.44, 0.02, 0.47))


def empty_layers():
    square = box(0, 0, 0.78, 0.78, 0.16)
    return [(ring(square, 0.045), (0.85, 0.85, 0.9, 0.35))]


def lightning_pixels(width=64, height=16):
    """A bright jagged streak along the middle, fading to clear at the top and bottom edges; its ends
    sit on the centre line, so copies laid end to end join up."""
    noise = Noise(23)
    knots = [(0, 0.0)] + [(x, 3.4 * noise.uniform()) for x in range(6, width - 3, 6)] + [(width, 0.0)]
    rows = []
    for row in range(height):
        y = row + 0.5 - height / 2
        line = []
        for column in range(width):
            x = column + 0.5
            for (x0, y0), (x1, y1) in zip(knots, knots[1:]):
                if x0 <= x <= x1:
                    centre = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                    break
            d = abs(y - centre)
            # a white core a few texels wide in a broad blue glow: thick enough to read as the
            # tesla's arc at the battle camera's distance
            core = math.exp(-(d / 1.6) ** 2)
            glow = 0.75 * math.exp(-(d / 4.2) ** 2)
            edge = math.sin(math.pi * (row + 0.5) / height) ** 0.5  # clear top and bottom rows
            alpha = clamp(max(core, glow) * edge)
            white = clamp(core * 1.2)
            line.append((0.55 + 0.45 * white, 0.75 + 0.25 * white, 1.0, alpha))
        rows.append(line)
    return rows


def arrow_pixels(width=48, height=64):
    """The tutorial's pointer: a yellow arrow pointing down, with a dark outline so it reads on
    grass, road and panels alike."""
    def inside(x, y, grow):
        # shaft: |x| < 0.28, y from 0.05 to 1 (y up, -1..1); head: a triangle from y 0.15 down to -1
        shaft = abs(x) < 0.28 + grow and -0.05 - grow < y < 1 - 0.02 + grow
        head = y < 0.2 + grow and y > -0.98 - grow and abs(x) < (y + 0.98 + grow * 1.5) * 0.85
        return shaft or head
    rows = []
    for row in range(height):
        line = []
        for column in range(width):
            x = -1 + (column + 0.5) * 2 / width
            y = 1 - (row + 0.5) * 2 / height
            if inside(x, y, 0):
                line.append((1.0, 0.85, 0.2, 1.0))
            elif inside(x, y, 0.09):
                line.append((0.15, 0.1, 0.05, 1.0))
            else:
                line.append((0, 0, 0, 0))
        rows.append(line)
    return rows


# The screen's own icons: white shapes the buttons tint, each reading by its outline alone.
WHITE = (1, 1, 1, 1)
SHADE = (0.1, 0.1, 0.15, 0.55)


def icon(shape):
    # a soft dark edge under the white shape keeps it readable on any button colour
    return render(64, [(lambda x, y: shape(x, y) - 0.06, SHADE), (shape, WHITE)])


def ui_icons():
    triangle = polygon([(-0.45, 0.5), (0.35, 0.0), (-0.45, -0.5)])
    return {
        "ui/pause": union(box(-0.3, 0, 0.14, 0.55, 0.04), box(0.3, 0, 0.14, 0.55, 0.04)),
        "ui/speed": union(placed(triangle, -0.3, 0, 1), placed(triangle, 0.35, 0, 1)),
        # an eye: the lids' outline and the pupil
        "ui/view": union(ring(lambda x, y: math.hypot(x / 0.85, y / 0.5) - 1, 0.07), circle(0, 0, 0.24)),
        # a hammer over an anvil
        "ui/craft": union(placed(union(box(0, 0.45, 0.38, 0.14, 0.04), box(0, 0.05, 0.07, 0.42)), -0.1, 0.12, 0.9, 35),
                          polygon([(-0.7, -0.45), (0.7, -0.45), (0.45, -0.62), (0.3, -0.62), (0.3, -0.8), (-0.3, -0.8),
                                   (-0.3, -0.62), (-0.45, -0.62)])),
        # a satchel: the body and its handle
        "ui/bag": union(box(0, -0.18, 0.62, 0.5, 0.16), ring(circle(0, 0.32, 0.3), 0.07)),
        "ui/tab_arrow": polygon([(-0.6, -0.3), (0.6, -0.3), (0, 0.4)]),
        "ui/close": union(segment(-0.5, -0.5, 0.5, 0.5, 0.12), segment(-0.5, 0.5, 0.5, -0.5, 0.12)),
    }


def icon_layers():
    """The page's icon: the home tower, a grey spire under a red roof, on the menu's night blue."""
    background = box(0, 0, 1.0, 1.0, 0.0)
    halo = circle(0, -0.05, 0.78)
    body = box(0, -0.22, 0.24, 0.5, 0.04)
    roof = polygon([(0, 0.78), (0.38, 0.22), (-0.38, 0.22)])
    door = box(0, -0.6, 0.08, 0.12, 0.06)
    return [(background, (0.105, 0.122, 0.2, 1)), (halo, (0.16, 0.2, 0.33, 1)), (body, (0.62, 0.64, 0.72, 1)),
            (roof, (0.86, 0.2, 0.2, 1)), (door, (0.2, 0.16, 0.14, 1))]


def write_web_icons(web_root):
    """The browser page's icons (assets/web): the manifest's two sizes; the shape keeps clear of the
    edges, so a launcher that rounds them off cuts nothing that matters."""
    for size in (192, 512):
        write_png(web_root, "icon-%d" % size, size, size, render(size, icon_layers()))


def write_pictures(root):
    for name, shape in ui_icons().items():
        write_png(root, name, 64, 64, icon(shape))
    for code in ITEM_CODES:
        write_png(root, "ITEM/" + code, 64, 64, render(64, item_layers(code)))
    write_png(root, "ITEM/empty", 64, 64, render(64, empty_layers()))
    write_png(root, "textures/lightning", 64, 16, lightning_pixels())
    write_png(root, "ui/arrow", 48, 64, arrow_pixels())
    with open(os.path.join(root, "lightning.material.json"), "w", encoding="utf-8") as out:
        json.dump({"color": [0.75, 0.85, 1, 1], "texture": "textures/lightning", "unlit": True, "transparent": True},
                  out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ROOT, help="the resources folder to write into")
    args = parser.parse_args()
    write_sounds(args.out)
    write_pictures(args.out)
    write_web_icons(os.path.join(args.out, "..", "web"))
