"""Animation states for the engine's Animator, one file per kind of object under "Animations/"
(a layout's animator names them as its "library").

A file holds named states; a state has a duration in seconds, a loop flag, keyframe tracks and
optional timed events.  A track animates one property of the owner object, or of a named child
("target").  The states written here use "scale" [x, y], "alpha" (0..1: the object's canvas
group, or the alpha of its images and labels when it has none), "position" [x, y] (the anchored
position in canvas units, y down; not an offset), "rotation" (degrees, counter-clockwise) and
"sprite" (an image path; sprite keys hold until the next key); the engine also knows "x", "y",
"size", "color", "fill" and "active".  Keys are {"t": seconds, "v":
value, "ease": "linear" | "step" | "inQuad" | "outQuad" | "inOutQuad" | "inCubic" | ...}; the ease shapes the way from
the previous key to this one.  When a state that does not loop reaches its duration the owner's
components are told its name; "events" fire as their time passes.
"""
import os

from common import ASSETS, write_json

OUT = os.path.join(ASSETS, "Animations")


def key(t, v, ease="linear"):
    return {"t": round(t, 4), "v": v, "ease": ease}


def state(duration, loop, tracks, events=None):
    s = {"duration": duration, "loop": loop, "tracks": tracks}
    if events:
        s["events"] = events
    return s


def track(prop, keys, target=None):
    t = {"property": prop, "keys": keys}
    if target:
        t["target"] = target
    return t


def dialogs():
    return {"states": {
        "DialogOpen": state(0.25, False, [
            track("scale", [key(0, [0.6, 0.6]), key(0.17, [1.06, 1.06], "outQuad"), key(0.25, [1, 1], "inOutQuad")]),
            track("alpha", [key(0, 0), key(0.15, 1, "outQuad")])]),
        "DialogClose": state(0.2, False, [
            track("scale", [key(0, [1, 1]), key(0.2, [0.7, 0.7], "inQuad")]),
            track("alpha", [key(0, 1), key(0.2, 0, "inQuad")])]),
    }}


def fadout():
    # the screen is fully covered at 0.6 s, when the caller's work starts
    return {"states": {"Fadout": state(0.6, False, [track("alpha", [key(0, 0), key(0.6, 1, "inOutQuad")])],
                                       events=[{"t": 0.6, "name": "Fadout"}])}}


def toast():
    return {"states": {"Toast": state(2.0, False, [
        track("scale", [key(0, [0.8, 0.8]), key(0.18, [1.04, 1.04], "outQuad"), key(0.26, [1, 1])]),
        track("alpha", [key(0, 0), key(0.18, 1, "outQuad"), key(1.6, 1), key(2.0, 0, "inQuad")]),
        track("position", [key(0, [0, -20]), key(0.26, [0, 0], "outQuad"), key(2.0, [0, 60], "inQuad")])])}}


def markers(highlight, pulses=3):
    # A few pulses, then the marker holds its highlighted pose (ring shown): a screen that
    # waits for a tap then stands still and costs nothing to show.
    scale, ring, flag = [key(0, [1, 1])], [key(0, 0.5)], [key(0, 0)]
    for i in range(pulses):
        scale += [key(i + 0.5, [1.14, 1.14], "inOutQuad"), key(i + 1.0, [1, 1], "inOutQuad")]
        ring += [key(i + 0.5, 1, "inOutQuad")] + ([key(i + 1.0, 0.5, "inOutQuad")] if i < pulses - 1 else [])
        flag += [key(i + 0.25, 6, "inOutQuad"), key(i + 0.75, -6, "inOutQuad"), key(i + 1.0, 0, "inOutQuad")]
    pulse = state(float(pulses), False, [
        track("scale", scale),
        track("alpha", ring, target="SelectRing"),
        track("rotation", flag, target="IvFlag")])
    rest = state(0.0, False, [
        track("scale", [key(0, [1, 1])]),
        track("alpha", [key(0, 0)], target="SelectRing"),
        track("rotation", [key(0, 0)], target="IvFlag")])
    return {"states": {highlight: pulse, "Nomal": rest}}


def pieces():
    states = {}
    for arm in range(1, 7):
        for side in (1, 2):
            frames = [key(i * 0.15, f"Images/Pieces/piece_{arm}_{side}_{i}") for i in range(4)]
            states[f"Piece_{arm}_{side}"] = state(0.6, True, [track("sprite", frames)])
    return {"idle": "Images/Pieces/piece_<arm>_<side>_idle", "states": states}


def effects():
    attack = state(0.9, False, [
        track("sprite", [key(i * 0.09, f"Images/Effects/attack_{i}") for i in range(6)]),
        track("position", [key(0, [0, 0]), key(0.9, [0, -90], "outQuad")], target="Text"),
        track("alpha", [key(0, 0), key(0.1, 1), key(0.7, 1), key(0.9, 0, "inQuad")], target="Text"),
        track("scale", [key(0, [1.6, 1.6]), key(0.15, [1, 1], "outQuad")], target="Text")])
    bomb = state(0.8, False, [
        track("sprite", [key(i * 0.1, f"Images/Effects/bomb_{i}") for i in range(8)]),
        track("scale", [key(0, [0.8, 0.8]), key(0.8, [1.3, 1.3], "outQuad")])])
    return {"AttackAnim": {"states": {"AttackAnim": attack}}, "BombAnim": {"states": {"BombAnim": bomb}}}


def next_day():
    return {"states": {"NextDay": state(1.6, False, [
        track("position", [key(0, [-1080, 0]), key(0.35, [0, 0], "outQuad"), key(1.25, [0, 0]), key(1.6, [1080, 0], "inQuad")]),
        track("alpha", [key(0, 0), key(0.3, 1), key(1.3, 1), key(1.6, 0)])])}}


def weather():
    # the overlay textures are 512 units square and tile; one period of the scroll is seamless
    return {"states": {
        "Rain": state(0.5, True, [track("position", [key(0, [0, 0]), key(0.5, [-128, 512])], target="Texture")]),
        "Snow": state(8.0, True, [
            track("position", [key(0, [0, 0]), key(8.0, [0, 512])], target="Texture"),
            track("position", [key(0, [0, 0]), key(4.0, [24, 256], "inOutQuad"), key(8.0, [0, 512], "inOutQuad")],
                  target="Texture2")])}}


def main():
    files = {"Dialog": dialogs(), "FadOut": fadout(), "Toast": toast(), "City": markers("City"),
             "Point": markers("Point"), "Piece": pieces(), "NextDay": next_day(), "Weather": weather()}
    files.update(effects())
    for name, doc in files.items():
        write_json(os.path.join(OUT, name + ".json"), doc)
    n = sum(len(d["states"]) for d in files.values())
    print(f"animations: {len(files)} files, {n} states")


if __name__ == "__main__":
    main()
