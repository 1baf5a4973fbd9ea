"""Sound: the looping background piece "Music/BK/bg" and the button sound "Music/Sound/click".

A small synthesiser of our own: plucked zither (additive partials with faster-dying overtones and
the pressed-string bend), bamboo flute (breathy sine with late vibrato), a soft drone, a low drum
and a wood block, with a reverb.  The piece is in the yu mode of the pentatonic scale on A
(A C D E G), 16 bars at 72 beats a minute.

The piece is built as one period of a periodic signal: every note tail that runs past the end is
folded back onto the start, and the reverb is a circular convolution over the loop length, so
the last sample leads into the first one without a click.
"""
import os
import subprocess
import wave

import numpy as np

from common import ASSETS, nprng

RATE = 44100
BPM = 72
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 16
LENGTH = int(round(BARS * BAR * RATE))

# scale degrees of the yu mode from A3: 0 = A3, 1 = C4, 2 = D4, 3 = E4, 4 = G4, 5 = A4 ...
STEPS = [0, 3, 5, 7, 10]


def freq(degree, base=220.0):
    octave, step = divmod(degree, 5)
    return base * 2 ** (octave + STEPS[step] / 12.0)


# (degree, beats); None rests
MELODY_A = [(3, 1.5), (4, 0.5), (5, 1), (4, 0.5), (3, 0.5),
            (2, 1), (3, 0.5), (2, 0.5), (1, 1), (0, 1),
            (1, 1), (2, 0.5), (3, 0.5), (4, 1.5), (5, 0.5),
            (4, 1), (3, 1), (2, 2),
            (5, 1.5), (6, 0.5), (7, 1), (6, 0.5), (5, 0.5),
            (4, 1), (5, 0.5), (4, 0.5), (3, 2),
            (2, 1), (3, 0.5), (4, 0.5), (3, 1), (2, 0.5), (1, 0.5),
            (0, 3), (None, 1)]
MELODY_B = [(7, 1), (6, 0.5), (5, 0.5), (6, 1.5), (7, 0.5),
            (8, 1), (7, 0.5), (6, 0.5), (5, 2),
            (4, 1), (5, 0.5), (6, 0.5), (5, 1), (4, 0.5), (3, 0.5),
            (2, 1.5), (3, 0.5), (4, 2),
            (3, 1), (4, 1), (5, 1), (7, 1),
            (6, 1.5), (5, 0.5), (4, 1), (3, 1),
            (2, 1), (1, 0.5), (2, 0.5), (3, 1), (1, 1),
            (0, 3), (None, 1)]
# roots of the accompaniment, one per bar (degrees, an octave below the melody)
ROOTS = [0, 0, 1, 4, 0, 3, 2, 0, 5, 4, 1, 3, 0, 2, 4, 0]


def env_exp(n, tau):
    return np.exp(-np.arange(n) / (tau * RATE))


def place(buf, start, sig):
    """Add `sig` into the loop at `start`, folding whatever runs past the end onto the start."""
    start %= LENGTH
    n = len(sig)
    end = start + n
    if end <= LENGTH:
        buf[start:end] += sig
    else:
        first = LENGTH - start
        buf[start:] += sig[:first]
        rest = sig[first:]
        while len(rest):
            k = min(len(rest), LENGTH)
            buf[:k] += rest[:k]
            rest = rest[k:]


def pluck(f, dur, vel, bend=False, seed=0):
    n = int((dur + 2.2) * RATE)
    t = np.arange(n) / RATE
    ph_f = np.full(n, f)
    if bend:  # the player presses the string after plucking: a slow rise of a whole tone and back
        rise = np.clip((t - 0.18) / 0.25, 0, 1) * np.clip((dur - t) / 0.3, 0, 1)
        ph_f = f * 2 ** (2 * rise * 0.5 / 12)
    phase = 2 * np.pi * np.cumsum(ph_f) / RATE
    out = np.zeros(n)
    for k in range(1, 9):
        amp = (1.0 / k) * (0.9 if k % 2 else 0.6)
        tau = 1.6 / (1 + 0.55 * (k - 1))
        out += amp * np.sin(k * phase * (1 + 0.0004 * k * k)) * env_exp(n, tau)
    g = nprng("pluck", seed)
    click = g.standard_normal(int(0.006 * RATE)) * np.linspace(1, 0, int(0.006 * RATE)) * 0.25
    out[:len(click)] += click
    att = np.clip(t / 0.003, 0, 1)
    return out * att * vel * 0.22


def flute(f, dur, vel, seed=0):
    n = int((dur + 0.35) * RATE)
    t = np.arange(n) / RATE
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.35) / 0.4, 0, 1)
    phase = 2 * np.pi * np.cumsum(f * vib) / RATE
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    g = nprng("breath", seed)
    noise = g.standard_normal(n)
    # breath: noise softened twice, so it sighs rather than hisses
    kernel = np.ones(24) / 24
    breath = np.convolve(np.convolve(noise, kernel, mode="same"), kernel, mode="same") * 0.35
    breath *= 0.5 + 0.5 * np.exp(-t / 0.12)
    envl = np.clip(t / 0.07, 0, 1) * np.clip((dur + 0.3 - t) / 0.3, 0, 1)
    swell = 0.85 + 0.15 * np.sin(np.pi * np.clip(t / max(dur, 0.1), 0, 1))
    return (tone + breath) * envl * swell * vel * 0.16


def drone(buf):
    t = np.arange(LENGTH) / RATE
    # whole numbers of cycles over the loop keep the drone seamless
    for f, a in ((freq(-5), 0.05), (freq(-2), 0.03), (freq(0), 0.02)):
        cycles = round(f * LENGTH / RATE)
        f2 = cycles * RATE / LENGTH
        trem_c = round(0.12 * LENGTH / RATE)
        trem = 0.75 + 0.25 * np.sin(2 * np.pi * trem_c * t / (LENGTH / RATE))
        buf += a * np.sin(2 * np.pi * f2 * t) * trem


def drum(vel):
    n = int(0.9 * RATE)
    t = np.arange(n) / RATE
    f = 55 + 60 * np.exp(-t / 0.05)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(ph) * np.exp(-t / 0.22) * vel * 0.35


def woodblock(vel, seed):
    n = int(0.12 * RATE)
    t = np.arange(n) / RATE
    g = nprng("wood", seed)
    body = np.sin(2 * np.pi * 1150 * t) * np.exp(-t / 0.025) + 0.4 * np.sin(2 * np.pi * 2630 * t) * np.exp(-t / 0.012)
    body[:40] += g.standard_normal(40) * 0.3
    return body * vel * 0.16


def reverb(sig, seconds=2.2, mix=0.22):
    """Circular convolution with a decaying noise tail, so the tail of the end lands on the start."""
    g = nprng("reverb")
    n = int(seconds * RATE)
    ir = g.standard_normal(n) * np.exp(-np.arange(n) / (0.45 * RATE))
    ir[: int(0.012 * RATE)] = 0      # pre-delay
    ir /= np.sqrt(np.sum(ir * ir))
    full = np.zeros(LENGTH)
    full[:n] = ir[:LENGTH]
    wet = np.real(np.fft.ifft(np.fft.fft(sig) * np.fft.fft(full)))
    return sig * (1 - mix) + wet * mix * 1.6


def sequence(buf_l, buf_r):
    beat = int(BEAT * RATE)

    def at(beats):
        return int(round(beats * BEAT * RATE))
    # melody: flute through the first half, the zither takes it over in the second with the flute above
    pos = 0.0
    for i, (deg, beats) in enumerate(MELODY_A):
        if deg is not None:
            s = flute(freq(deg), beats * BEAT * 0.95, 1.0, seed=i)
            place(buf_l, at(pos), s * 0.8)
            place(buf_r, at(pos), s * 1.0)
        pos += beats
    pos = 8 * 4.0
    for i, (deg, beats) in enumerate(MELODY_B):
        if deg is not None:
            s = pluck(freq(deg), beats * BEAT, 1.1, bend=(beats >= 1.5 and i % 3 == 0), seed=100 + i)
            place(buf_l, at(pos), s * 1.0)
            place(buf_r, at(pos), s * 0.75)
            if beats >= 1.5 and deg + 5 <= 11:
                f2 = flute(freq(deg + 5) if deg < 6 else freq(deg), beats * BEAT * 0.9, 0.45, seed=200 + i)
                place(buf_l, at(pos + 0.5), f2 * 0.6)
                place(buf_r, at(pos + 0.5), f2 * 0.8)
        pos += beats
    # accompaniment: rolling zither figures over each bar's root
    for bar, root in enumerate(ROOTS):
        base = bar * 4.0
        figure = [root - 5, root - 2, root, root + 2, root, root - 2, root - 5 + 2, root]
        for k, deg in enumerate(figure):
            vel = 0.55 if k % 2 == 0 else 0.4
            if k == 0:
                vel = 0.75
            s = pluck(freq(deg), BEAT * 0.5, vel, seed=1000 + bar * 8 + k)
            place(buf_l, at(base + k * 0.5), s * 0.55)
            place(buf_r, at(base + k * 0.5), s * 0.8)
        # a glissando up to the phrase at every second bar
        if bar % 4 == 3:
            for k in range(6):
                s = pluck(freq(root + k), 0.2, 0.3 + 0.05 * k, seed=3000 + bar * 6 + k)
                place(buf_l, at(base + 3.25 + k * 0.12), s * 0.5)
                place(buf_r, at(base + 3.25 + k * 0.12), s * 0.5)
        d = drum(0.9 if bar % 2 == 0 else 0.6)
        place(buf_l, at(base), d)
        place(buf_r, at(base), d)
        if bar >= 4:
            for k in (1.5, 2.5, 3.5):
                w = woodblock(0.7, bar * 10 + int(k * 2))
                place(buf_l, at(base + k), w * 0.4)
                place(buf_r, at(base + k), w * 1.0)
    return beat


def write_wav(path, channels):
    data = np.stack(channels, axis=1) if len(channels) > 1 else channels[0][:, None]
    pcm = (np.clip(data, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(data.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def to_ogg(wav, ogg, serial):
    """Ogg Vorbis at quality 4; a fixed stream serial number keeps the file the same on every run."""
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", "4", "-s", str(serial), "-o", ogg, wav], check=True)
    os.remove(wav)


def normalise(chs, peak_db=-3.0, rms_db=-19.0):
    """Scale to a modest loudness: RMS near rms_db, never above peak_db."""
    both = np.concatenate(chs)
    rms = np.sqrt(np.mean(both ** 2))
    g = 10 ** (rms_db / 20) / rms
    peak = np.max(np.abs(both)) * g
    limit = 10 ** (peak_db / 20)
    if peak > limit:
        g *= limit / peak
    return [c * g for c in chs]


def background():
    l, r = np.zeros(LENGTH), np.zeros(LENGTH)
    drone(l)
    drone(r)
    sequence(l, r)
    l, r = reverb(l), reverb(r)
    l, r = l - l.mean(), r - r.mean()
    return normalise([l, r])


def click():
    n = int(0.07 * RATE)
    t = np.arange(n) / RATE
    g = nprng("click")
    s = np.sin(2 * np.pi * 1650 * t) * np.exp(-t / 0.012) + 0.5 * np.sin(2 * np.pi * 3300 * t) * np.exp(-t / 0.006)
    s[:60] += g.standard_normal(60) * 0.25
    s *= np.clip(t / 0.0008, 0, 1) * np.clip((0.07 - t) / 0.01, 0, 1)
    return normalise([s], peak_db=-6.0, rms_db=-18.0)[0]


def main():
    bk = os.path.join(ASSETS, "Music", "BK")
    sd = os.path.join(ASSETS, "Music", "Sound")
    os.makedirs(bk, exist_ok=True)
    os.makedirs(sd, exist_ok=True)
    l, r = background()
    write_wav(os.path.join(bk, "bg.wav"), [l, r])
    to_ogg(os.path.join(bk, "bg.wav"), os.path.join(bk, "bg.ogg"), 1801)
    c = click()
    write_wav(os.path.join(sd, "click.wav"), [c])
    to_ogg(os.path.join(sd, "click.wav"), os.path.join(sd, "click.ogg"), 1802)
    seam = max(abs(l[-1] - l[0]), abs(r[-1] - r[0]))
    step = np.max(np.abs(np.diff(l)))
    print(f"bg: {LENGTH / RATE:.1f} s, rms {20 * np.log10(np.sqrt(np.mean(l ** 2))):.1f} dBFS, "
          f"peak {20 * np.log10(np.max(np.abs(l))):.1f} dBFS, seam jump {seam:.4f} (largest step {step:.4f})")


if __name__ == "__main__":
    main()
