"""Motifs drawn around their own origin at a size in pixels, lit from the upper left.
Each returns SVG text; gradients are registered on the Doc so that repeats cost little."""
import math

from svg import at, dark, f, light, poly, star_pts


def highlight(rx, ry, x, y, a=0.35, rot=0):
    return f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="#FFF" opacity="{f(a)}"' + \
        (f' transform="rotate({f(rot)} {f(x)} {f(y)})"' if rot else "") + "/>"


def star(d, x, y, r, c="#FFC83D", rot=0, shine=True):
    # a fat join rounds the points, so the star stays toy-like at any size
    p = poly(star_pts(r * 0.86, 0.5))
    out = f'<g {at(x, y, rot)}><path d="{p}" fill="{d.shade(c)}" stroke="{d.shade(c)}" stroke-width="{f(r * 0.28)}" stroke-linejoin="round"/>'
    if shine and r > 14:
        out += highlight(r * 0.18, r * 0.3, -r * 0.22, -r * 0.25, 0.55, 35)
    return out + "</g>"


def sparkle(x, y, r, c="#FFFFFF", a=1.0):
    k = r * 0.22
    p = f"M0 {f(-r)} Q{f(k)} {f(-k)} {f(r)} 0 Q{f(k)} {f(k)} 0 {f(r)} Q{f(-k)} {f(k)} {f(-r)} 0 Q{f(-k)} {f(-k)} 0 {f(-r)} Z"
    return f'<path {at(x, y)} d="{p}" fill="{c}" opacity="{f(a)}"/>'


def cloud(x, y, w, top="#FFFFFF", under=None, a=1.0):
    """Puffs over a flat base; the under-colour peeks out below as the shaded side."""
    under = under or dark(top, 0.12)
    puffs = [(-0.34, 0.02, 0.2), (-0.12, -0.14, 0.27), (0.16, -0.1, 0.24), (0.36, 0.04, 0.17)]
    def layer(dy, c):
        s = "".join(f'<circle cx="{f(px * w)}" cy="{f(py * w + dy)}" r="{f(pr * w)}"/>' for px, py, pr in puffs)
        s += f'<rect x="{f(-0.5 * w)}" y="{f(-0.02 * w + dy)}" width="{f(w)}" height="{f(0.2 * w)}" rx="{f(0.1 * w)}"/>'
        return f'<g fill="{c}">{s}</g>'
    return (f'<g {at(x, y)} opacity="{f(a)}">' + layer(w * 0.05, under) + layer(0, top) +
            highlight(w * 0.1, w * 0.05, -w * 0.14, -w * 0.27, 0.7, -15) + "</g>")


def moon(d, x, y, r, c="#FFC83D"):
    p = (f"M{f(r * 0.2)} {f(-r)} A{f(r)} {f(r)} 0 1 0 {f(r)} {f(r * 0.25)} "
         f"A{f(r * 0.8)} {f(r * 0.8)} 0 0 1 {f(r * 0.2)} {f(-r)} Z")
    glow = d.radial("moonglow", [(0, c, 0.45), (1, c, 0)])
    return (f'<g {at(x, y)}><circle r="{f(r * 2.1)}" fill="{glow}"/><path d="{p}" fill="{d.shade(c)}"/>'
            f'<circle cx="{f(-r * 0.45)}" cy="{f(r * 0.2)}" r="{f(r * 0.13)}" fill="{dark(c, 0.12)}" opacity="0.6"/>'
            f'<circle cx="{f(-r * 0.15)}" cy="{f(r * 0.6)}" r="{f(r * 0.09)}" fill="{dark(c, 0.12)}" opacity="0.6"/>'
            + highlight(r * 0.14, r * 0.34, -r * 0.6, -r * 0.3, 0.5, 30) + "</g>")


def pebble(d, x, y, rx, ry, c, rot=0):
    return (f'<g {at(x, y, rot)}><ellipse rx="{f(rx)}" ry="{f(ry)}" fill="{d.shade(c, 0.3, 0.25)}"/>'
            + highlight(rx * 0.42, ry * 0.28, -rx * 0.3, -ry * 0.42, 0.35) + "</g>")


def cobble(d, x, y, w, h, c, rot=0):
    return (f'<g {at(x, y, rot)}><rect x="{f(-w / 2)}" y="{f(-h / 2)}" width="{f(w)}" height="{f(h)}" rx="{f(min(w, h) * 0.38)}" '
            f'fill="{d.shade(c, 0.25, 0.28)}"/>' + highlight(w * 0.28, h * 0.14, -w * 0.12, -h * 0.3, 0.3) + "</g>")


def leaf(d, x, y, l, rot, c, rib=None, wide=0.42):
    w = l * wide
    p = (f"M0 0 C{f(w)} {f(-l * 0.2)} {f(w * 0.8)} {f(-l * 0.78)} 0 {f(-l)} "
         f"C{f(-w * 0.8)} {f(-l * 0.78)} {f(-w)} {f(-l * 0.2)} 0 0 Z")
    out = f'<g {at(x, y, rot)}><path d="{p}" fill="{d.shade(c, 0.3, 0.22)}"/>'
    if l * 0.05 >= 5:
        out += (f'<path d="M0 {f(-l * 0.06)} Q{f(w * 0.1)} {f(-l * 0.5)} 0 {f(-l * 0.86)}" fill="none" stroke="{rib or light(c, 0.3)}" '
                f'stroke-width="{f(l * 0.05)}" stroke-linecap="round" opacity="0.8"/>')
    return out + "</g>"


def flower(d, x, y, r, petal="#FF8FB1", heart="#FFC83D", n=5, rot=0):
    out = f'<g {at(x, y, rot)}>'
    for i in range(n):
        a = math.radians(i * 360 / n - 90)
        out += f'<circle cx="{f(math.cos(a) * r * 0.55)}" cy="{f(math.sin(a) * r * 0.55)}" r="{f(r * 0.46)}" fill="{d.shade(petal)}"/>'
    out += f'<circle r="{f(r * 0.36)}" fill="{d.shade(heart)}"/>' + highlight(r * 0.12, r * 0.08, -r * 0.1, -r * 0.14, 0.6)
    return out + "</g>"


def tuft(d, x, y, h, c, rot=0):
    out = f'<g {at(x, y, rot)} fill="{d.shade(c, 0.25, 0.2)}">'
    for dx, lean, hh in ((-0.22, -0.35, 0.75), (0, 0.05, 1), (0.22, 0.4, 0.7)):
        bx = dx * h
        tx, ty = bx + lean * h, -hh * h
        out += f'<path d="M{f(bx - h * 0.12)} 0 Q{f(bx + lean * h * 0.3)} {f(-hh * h * 0.5)} {f(tx)} {f(ty)} Q{f(bx + lean * h * 0.35 + h * 0.06)} {f(-hh * h * 0.45)} {f(bx + h * 0.12)} 0 Z"/>'
    return out + "</g>"


def pine(d, x, y, h, c="#24506E", snow=True, rot=0):
    out = f'<g {at(x, y, rot)}><rect x="{f(-h * 0.06)}" y="{f(-h * 0.16)}" width="{f(h * 0.12)}" height="{f(h * 0.18)}" rx="{f(h * 0.03)}" fill="#7A5236"/>'
    tiers = [(0.16, 0.5, 0.36), (0.42, 0.4, 0.3), (0.64, 0.3, 0.26)]
    for base, half, tall in tiers:
        y0 = -h * base
        pts = [(-half * h, y0), (0, y0 - tall * h * 1.25), (half * h, y0)]
        out += f'<path d="{poly(pts)}" fill="{d.shade(c, 0.3, 0.2)}" stroke="{d.shade(c, 0.3, 0.2)}" stroke-width="{f(h * 0.07)}" stroke-linejoin="round"/>'
        if snow:
            yy = y0 - tall * h * 1.25
            sw = half * h * 0.45
            out += (f'<path d="M{f(-sw)} {f(yy + tall * h * 0.55)} Q0 {f(yy - h * 0.04)} {f(sw)} {f(yy + tall * h * 0.55)} '
                    f'Q{f(sw * 0.5)} {f(yy + tall * h * 0.4)} 0 {f(yy + tall * h * 0.62)} Q{f(-sw * 0.5)} {f(yy + tall * h * 0.4)} {f(-sw)} {f(yy + tall * h * 0.55)} Z" fill="#FFFFFF"/>')
    return out + "</g>"


def snowflake(x, y, r, c="#FFFFFF", rot=0, a=1.0):
    w = max(6, r * 0.17)
    arms = ""
    for i in range(6):
        arms += (f'<g transform="rotate({i * 60})"><path d="M0 0 L0 {f(-r)} M0 {f(-r * 0.55)} L{f(r * 0.26)} {f(-r * 0.8)} '
                 f'M0 {f(-r * 0.55)} L{f(-r * 0.26)} {f(-r * 0.8)}"/></g>')
    return (f'<g {at(x, y, rot)} opacity="{f(a)}" fill="none" stroke="{c}" stroke-width="{f(w)}" stroke-linecap="round" '
            f'stroke-linejoin="round">{arms}<circle r="{f(r * 0.16)}" fill="{c}"/></g>')


def kite(d, x, y, s, c1, c2, rot=0, tail="#FFFFFF"):
    top, right, bot, left = (0, -s), (0.72 * s, -0.15 * s), (0, 1.15 * s), (-0.72 * s, -0.15 * s)
    o = (0, -0.15 * s)
    out = f'<g {at(x, y, rot)}>'
    t = (f'M0 {f(1.15 * s)} C{f(-0.4 * s)} {f(1.6 * s)} {f(0.5 * s)} {f(2.0 * s)} {f(0.05 * s)} {f(2.5 * s)} '
         f'S{f(-0.3 * s)} {f(3.2 * s)} {f(0.2 * s)} {f(3.6 * s)}')
    out += f'<path d="{t}" fill="none" stroke="{tail}" stroke-width="{f(max(7, s * 0.07))}" stroke-linecap="round"/>'
    for bx, by in ((-0.05, 1.75), (0.1, 2.45), (0.05, 3.15)):
        bw = s * 0.16
        out += (f'<path {at(bx * s, by * s, 20)} d="M0 0 L{f(-bw)} {f(-bw * 0.6)} L{f(-bw)} {f(bw * 0.6)} Z M0 0 L{f(bw)} {f(-bw * 0.6)} '
                f'L{f(bw)} {f(bw * 0.6)} Z" fill="{c2}" stroke="{c2}" stroke-width="{f(s * 0.05)}" stroke-linejoin="round"/>')
    for (a, b), c in (((top, right), c1), ((right, bot), c2), ((bot, left), c1), ((left, top), c2)):
        out += f'<path d="{poly([o, a, b])}" fill="{d.shade(c)}" stroke="{d.shade(c)}" stroke-width="{f(s * 0.08)}" stroke-linejoin="round"/>'
    out += highlight(s * 0.1, s * 0.26, -s * 0.22, -s * 0.4, 0.45, 40)
    return out + "</g>"


def bird(x, y, s, c="#FFFFFF", a=0.85):
    return (f'<path {at(x, y)} d="M{f(-s)} 0 Q{f(-s * 0.5)} {f(-s * 0.6)} 0 0 Q{f(s * 0.5)} {f(-s * 0.6)} {f(s)} 0" '
            f'fill="none" stroke="{c}" stroke-width="{f(max(6, s * 0.22))}" stroke-linecap="round" stroke-linejoin="round" opacity="{f(a)}"/>')


RUNES = [
    "M0 -40 L0 40 M0 -40 L28 -12 M0 0 L28 28",
    "M-24 -40 L-24 40 M-24 -40 L24 0 L-24 40",
    "M-26 40 L0 -40 L26 40 M-14 8 L14 8",
    "M0 -40 L0 40 M-28 -16 L28 16 M28 -16 L-28 16",
    "M0 -40 L0 40 M0 -8 L-26 -36 M0 -8 L26 -36",
    "M-22 -40 L-22 40 M-22 -40 L22 -20 L-22 0",
    "M0 -40 L26 0 L0 40 L-26 0 Z",
    "M-26 -20 L0 -40 L26 -20 M0 -40 L0 40",
]


def rune(x, y, s, k, c, rot=0, a=1.0):
    return (f'<path {at(x, y, rot, s / 40)} d="{RUNES[k % len(RUNES)]}" fill="none" stroke="{c}" stroke-width="11" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="{f(a)}"/>')


def gem(d, x, y, s, c, rot=0):
    out = f'<g {at(x, y, rot)}>'
    pts = [(0, -s), (0.5 * s, -0.35 * s), (0.42 * s, 0.55 * s), (0, s * 0.9), (-0.42 * s, 0.55 * s), (-0.5 * s, -0.35 * s)]
    mid = (0, -0.05 * s)
    shades = [0.45, 0.15, -0.15, -0.3, 0.0, 0.3]
    for i in range(6):
        a, b = pts[i], pts[(i + 1) % 6]
        t = shades[i]
        col = light(c, t) if t >= 0 else dark(c, -t)
        out += f'<path d="{poly([mid, a, b])}" fill="{col}" stroke="{col}" stroke-width="2" stroke-linejoin="round"/>'
    out += f'<path d="{poly(pts)}" fill="none" stroke="{light(c, 0.55)}" stroke-width="{f(max(5, s * 0.07))}" stroke-linejoin="round" opacity="0.7"/>'
    return out + "</g>"


def shell(d, x, y, s, c="#FFB38A", rot=0):
    """A scallop: a fan of ribs on a small hinge."""
    out = f'<g {at(x, y, rot)}>'
    out += f'<path d="M{f(-s * 0.22)} {f(s * 0.5)} L{f(s * 0.22)} {f(s * 0.5)} L{f(s * 0.14)} {f(s * 0.72)} L{f(-s * 0.14)} {f(s * 0.72)} Z" fill="{dark(c, 0.15)}" stroke="{dark(c, 0.15)}" stroke-width="{f(s * 0.08)}" stroke-linejoin="round"/>'
    n = 7
    for i in range(n):
        a0 = math.radians(-160 + i * 140 / n)
        a1 = math.radians(-160 + (i + 1) * 140 / n)
        r = s * 0.62
        p0 = (math.cos(a0) * r, math.sin(a0) * r + s * 0.12)
        p1 = (math.cos(a1) * r, math.sin(a1) * r + s * 0.12)
        am = (a0 + a1) / 2
        pm = (math.cos(am) * r * 1.12, math.sin(am) * r * 1.12 + s * 0.12)
        col = light(c, 0.25) if i % 2 else c
        out += (f'<path d="M0 {f(s * 0.6)} L{f(p0[0])} {f(p0[1])} Q{f(pm[0])} {f(pm[1])} {f(p1[0])} {f(p1[1])} Z" '
                f'fill="{col}" stroke="{col}" stroke-width="2" stroke-linejoin="round"/>')
    out += highlight(s * 0.12, s * 0.22, -s * 0.22, -s * 0.18, 0.45, 30)
    return out + "</g>"


def starfish(d, x, y, r, c="#FF8A5C", rot=0):
    p = poly(star_pts(r * 0.82, 0.42))
    dots = "".join(f'<circle cx="{f(math.cos(math.radians(-90 + i * 72)) * r * 0.45)}" cy="{f(math.sin(math.radians(-90 + i * 72)) * r * 0.45)}" r="{f(r * 0.07)}" fill="{light(c, 0.5)}"/>' for i in range(5))
    return (f'<g {at(x, y, rot)}><path d="{p}" fill="{d.shade(c)}" stroke="{d.shade(c)}" stroke-width="{f(r * 0.32)}" stroke-linejoin="round"/>'
            + dots + "</g>")


def wave_band(y, w, amp, length, c, depth, phase=0, x0=-40):
    """A filled band whose top edge is a row of rounded crests."""
    n = int((w - x0 + 80) / length) + 2
    p = f"M{f(x0)} {f(y + depth)} L{f(x0)} {f(y)}"
    for i in range(n):
        xa = x0 + i * length + phase
        p += f" q{f(length / 4)} {f(-amp)} {f(length / 2)} 0 t{f(length / 2)} 0"
    p += f" L{f(x0 + n * length + phase)} {f(y + depth)} Z"
    return f'<path d="{p}" fill="{c}"/>'


def house(d, x, y, w, wall="#C8644A", roof="#3C8D93", door="#FFC83D", rot=0):
    h = w * 0.7
    out = f'<g {at(x, y, rot)}>'
    out += f'<rect x="{f(w * 0.22)}" y="{f(-h - w * 0.42)}" width="{f(w * 0.13)}" height="{f(w * 0.3)}" rx="{f(w * 0.03)}" fill="{d.shade(dark(wall, 0.1))}"/>'
    out += f'<rect x="{f(-w / 2)}" y="{f(-h)}" width="{f(w)}" height="{f(h)}" rx="{f(w * 0.05)}" fill="{d.shade(wall)}"/>'
    # brick courses as soft bands, not lines
    for i in range(1, 4):
        out += f'<rect x="{f(-w / 2)}" y="{f(-h + i * h / 4 - w * 0.012)}" width="{f(w)}" height="{f(w * 0.024)}" fill="{dark(wall, 0.14)}" opacity="0.5"/>'
    rp = [(-w * 0.62, -h + w * 0.02), (0, -h - w * 0.5), (w * 0.62, -h + w * 0.02)]
    out += f'<path d="{poly(rp)}" fill="{d.shade(roof)}" stroke="{d.shade(roof)}" stroke-width="{f(w * 0.08)}" stroke-linejoin="round"/>'
    out += highlight(w * 0.06, w * 0.2, -w * 0.22, -h - w * 0.2, 0.35, 52)
    out += f'<rect x="{f(-w * 0.12)}" y="{f(-h * 0.55)}" width="{f(w * 0.24)}" height="{f(h * 0.55)}" rx="{f(w * 0.1)}" fill="{d.shade(door)}"/>'
    for wx in (-0.34, 0.22):
        out += (f'<rect x="{f(wx * w)}" y="{f(-h * 0.72)}" width="{f(w * 0.13)}" height="{f(w * 0.15)}" rx="{f(w * 0.03)}" fill="#FFF3B8" '
                f'stroke="#FFFFFF" stroke-width="{f(max(5, w * 0.025))}"/>')
    out += f'<circle cx="0" cy="{f(-h - w * 0.2)}" r="{f(w * 0.07)}" fill="#FFF3B8" stroke="#FFFFFF" stroke-width="{f(max(5, w * 0.025))}"/>'
    return out + "</g>"


def bush(d, x, y, w, c="#4E9A4A", flowers=None):
    out = f'<g {at(x, y)}>'
    for px, py, pr in ((-0.3, -0.05, 0.26), (0.3, -0.05, 0.26), (0, -0.2, 0.34)):
        out += f'<circle cx="{f(px * w)}" cy="{f(py * w)}" r="{f(pr * w)}" fill="{d.shade(c, 0.25, 0.22)}"/>'
    out += highlight(w * 0.1, w * 0.06, -w * 0.1, -w * 0.4, 0.3, -20)
    if flowers:
        for px, py in ((-0.3, -0.12), (0.1, -0.34), (0.3, 0.0)):
            out += f'<circle cx="{f(px * w)}" cy="{f(py * w)}" r="{f(w * 0.05)}" fill="{flowers}"/>'
    return out + "</g>"


def tree(d, x, y, w, c="#4E9A4A", trunk="#8A5A3C"):
    return (f'<g {at(x, y)}><rect x="{f(-w * 0.08)}" y="{f(-w * 0.6)}" width="{f(w * 0.16)}" height="{f(w * 0.6)}" rx="{f(w * 0.05)}" fill="{d.shade(trunk)}"/>'
            + bush(d, 0, -w * 0.55, w * 1.1, c) + "</g>")


def pot(d, x, y, w, c="#D8744A", rot=0):
    h = w * 0.85
    out = f'<g {at(x, y, rot)}>'
    out += f'<path d="M{f(-w * 0.42)} {f(-h)} L{f(w * 0.42)} {f(-h)} L{f(w * 0.32)} 0 L{f(-w * 0.32)} 0 Z" fill="{d.shade(c)}" stroke="{d.shade(c)}" stroke-width="{f(w * 0.06)}" stroke-linejoin="round"/>'
    out += f'<rect x="{f(-w * 0.5)}" y="{f(-h - w * 0.05)}" width="{f(w)}" height="{f(w * 0.2)}" rx="{f(w * 0.06)}" fill="{d.shade(light(c, 0.08))}"/>'
    out += highlight(w * 0.06, h * 0.26, -w * 0.22, -h * 0.45, 0.3, 8)
    return out + "</g>"


def potted(d, x, y, w, leafc="#47A35C", potc="#D8744A", kind=0, rot=0):
    """A pot with leaves fanning out of it; kind picks the leaf fan."""
    h = w * 0.85
    out = f'<g {at(x, y, rot)}>'
    if kind == 0:
        fan = [(-50, 1.0), (-22, 1.25), (5, 1.35), (30, 1.2), (55, 0.95)]
        for a, l in fan:
            out += leaf(d, 0, -h, w * 0.75 * l, a, leafc if a % 2 else dark(leafc, 0.08), wide=0.4)
    elif kind == 1:
        for i, (a, l) in enumerate([(-35, 1.4), (-12, 1.7), (12, 1.6), (35, 1.3)]):
            out += leaf(d, 0, -h, w * 0.7 * l, a, light(leafc, 0.1 * (i % 2)), wide=0.18)
    else:
        for cx, cy, r in ((-0.22, -1.05, 0.28), (0.22, -1.1, 0.3), (0, -1.35, 0.32)):
            out += f'<circle cx="{f(cx * w)}" cy="{f(cy * w)}" r="{f(r * w)}" fill="{d.shade(leafc, 0.3, 0.2)}"/>'
        out += f'<circle cx="{f(0.05 * w)}" cy="{f(-1.5 * w)}" r="{f(0.09 * w)}" fill="#FF8FB1"/>'
        out += f'<circle cx="{f(-0.28 * w)}" cy="{f(-1.15 * w)}" r="{f(0.07 * w)}" fill="#FFC83D"/>'
    out += pot(d, 0, 0, w, potc)
    return out + "</g>"


def palm(d, x, y, h, lean=12, frond="#2FA84F", trunk="#B7804E"):
    """A bent trunk of rings under a crown of long fronds and three coconuts."""
    out = f'<g {at(x, y)}>'
    bend = math.tan(math.radians(lean)) * h
    trunk_path = f"M0 0 Q{f(bend * 0.1)} {f(-h * 0.5)} {f(bend)} {f(-h)}"
    out += (f'<path d="{trunk_path}" fill="none" stroke="{dark(trunk, 0.15)}" stroke-width="{f(h * 0.13)}" stroke-linecap="round"/>'
            f'<path d="{trunk_path}" fill="none" stroke="{trunk}" stroke-width="{f(h * 0.1)}" stroke-linecap="round"/>')
    # rings across the trunk, following its curve
    for i in range(1, 9):
        t = i / 9
        px = 2 * (1 - t) * t * bend * 0.1 + t * t * bend
        py = -h * t
        out += (f'<path {at(px, py, lean * t)} d="M{f(-h * 0.045)} {f(-h * 0.012)} Q0 {f(h * 0.03)} {f(h * 0.045)} {f(-h * 0.012)}" fill="none" '
                f'stroke="{dark(trunk, 0.22)}" stroke-width="{f(max(5, h * 0.014))}" stroke-linecap="round"/>')
    out += (f'<path d="M{f(-h * 0.025)} {f(-h * 0.05)} Q{f(bend * 0.1 - h * 0.025)} {f(-h * 0.5)} {f(bend - h * 0.02)} {f(-h * 0.92)}" fill="none" '
            f'stroke="{light(trunk, 0.35)}" stroke-width="{f(h * 0.018)}" stroke-linecap="round" opacity="0.6"/>')
    top = (bend, -h)
    for a, l in ((-160, 0.62), (-120, 0.7), (-75, 0.66), (-30, 0.7), (10, 0.6), (-200, 0.5), (40, 0.45)):
        r = math.radians(a)
        tip = (top[0] + math.cos(r) * h * l, top[1] + math.sin(r) * h * l * 0.55 + h * 0.08)
        mid = (top[0] + math.cos(r) * h * l * 0.5, top[1] + math.sin(r) * h * l * 0.5 - h * 0.1)
        wv = h * 0.09
        out += (f'<path d="M{f(top[0])} {f(top[1])} Q{f(mid[0])} {f(mid[1] - wv)} {f(tip[0])} {f(tip[1])} '
                f'Q{f(mid[0])} {f(mid[1] + wv)} {f(top[0])} {f(top[1])} Z" fill="{d.shade(frond, 0.3, 0.2)}"/>')
    for cx, cy in ((-0.05, 0.05), (0.05, 0.07), (0, 0.1)):
        out += f'<circle cx="{f(top[0] + cx * h)}" cy="{f(top[1] + cy * h)}" r="{f(h * 0.05)}" fill="{d.shade("#7A4B2A")}"/>'
    return out + "</g>"


def sun(d, x, y, r, c="#FFD23F", rays=12):
    glow = d.radial("sunglow", [(0, "#FFF6C0", 0.8), (0.5, c, 0.35), (1, c, 0)])
    out = f'<g {at(x, y)}><circle r="{f(r * 2.4)}" fill="{glow}"/>'
    for i in range(rays):
        a = i * 360 / rays
        out += (f'<path transform="rotate({f(a)})" d="M{f(-r * 0.16)} {f(-r * 1.12)} L0 {f(-r * 1.55)} L{f(r * 0.16)} {f(-r * 1.12)} Z" '
                f'fill="{c}" stroke="{c}" stroke-width="{f(r * 0.12)}" stroke-linejoin="round"/>')
    out += f'<circle r="{f(r)}" fill="{d.shade(c, 0.4, 0.12)}"/>' + highlight(r * 0.3, r * 0.18, -r * 0.32, -r * 0.45, 0.5, -30)
    return out + "</g>"


def sign(d, x, y, h, kind):
    """Road signs on a post: 0 no-entry, 1 warning, 2 arrow."""
    r = h * 0.22
    out = f'<g {at(x, y)}><rect x="{f(-h * 0.035)}" y="{f(-h)}" width="{f(h * 0.07)}" height="{f(h)}" rx="{f(h * 0.03)}" fill="{d.shade("#C9CDD3")}"/>'
    out += f'<ellipse cx="0" cy="0" rx="{f(h * 0.12)}" ry="{f(h * 0.035)}" fill="#000" opacity="0.25"/>'
    cy = -h + r * 0.6
    if kind == 0:
        out += f'<circle cy="{f(cy)}" r="{f(r * 1.08)}" fill="#FFFFFF"/><circle cy="{f(cy)}" r="{f(r)}" fill="{d.shade("#F05A4F")}"/>'
        out += f'<rect x="{f(-r * 0.62)}" y="{f(cy - r * 0.17)}" width="{f(r * 1.24)}" height="{f(r * 0.34)}" rx="{f(r * 0.1)}" fill="#FFFFFF"/>'
    elif kind == 1:
        tri = [(0, cy - r * 1.05), (r * 1.1, cy + r * 0.85), (-r * 1.1, cy + r * 0.85)]
        out += f'<path d="{poly(tri)}" fill="{d.shade("#FFD23F")}" stroke="#FFFFFF" stroke-width="{f(r * 0.2)}" stroke-linejoin="round"/>'
        out += f'<rect x="{f(-r * 0.09)}" y="{f(cy - r * 0.45)}" width="{f(r * 0.18)}" height="{f(r * 0.65)}" rx="{f(r * 0.08)}" fill="#4A3426"/>'
        out += f'<circle cy="{f(cy + r * 0.5)}" r="{f(r * 0.11)}" fill="#4A3426"/>'
    else:
        out += f'<circle cy="{f(cy)}" r="{f(r * 1.08)}" fill="#FFFFFF"/><circle cy="{f(cy)}" r="{f(r)}" fill="{d.shade("#3DA5F5")}"/>'
        out += (f'<path d="M{f(-r * 0.5)} {f(cy + r * 0.1)} L{f(r * 0.1)} {f(cy + r * 0.1)} L{f(r * 0.1)} {f(cy + r * 0.4)} L{f(r * 0.6)} {f(cy - r * 0.05)} '
                f'L{f(r * 0.1)} {f(cy - r * 0.5)} L{f(r * 0.1)} {f(cy - r * 0.2)} L{f(-r * 0.5)} {f(cy - r * 0.2)} Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{f(r * 0.1)}" stroke-linejoin="round"/>')
    out += highlight(r * 0.2, r * 0.35, -r * 0.4, cy - r * 0.3, 0.3, 35)
    return out + "</g>"


def cone(d, x, y, h, rot=0):
    out = f'<g {at(x, y, rot)}><rect x="{f(-h * 0.42)}" y="{f(-h * 0.1)}" width="{f(h * 0.84)}" height="{f(h * 0.14)}" rx="{f(h * 0.05)}" fill="{d.shade("#F27A2E")}"/>'
    out += f'<path d="M{f(-h * 0.3)} {f(-h * 0.08)} L{f(-h * 0.08)} {f(-h)} L{f(h * 0.08)} {f(-h)} L{f(h * 0.3)} {f(-h * 0.08)} Z" fill="{d.shade("#FF8A3D")}" stroke="{d.shade("#FF8A3D")}" stroke-width="{f(h * 0.06)}" stroke-linejoin="round"/>'
    for y0, y1, wa, wb in ((-0.62, -0.5, 0.15, 0.19), (-0.36, -0.24, 0.22, 0.26)):
        out += f'<path d="M{f(-wa * h)} {f(y0 * h)} L{f(wa * h)} {f(y0 * h)} L{f(wb * h)} {f(y1 * h)} L{f(-wb * h)} {f(y1 * h)} Z" fill="#FFFFFF"/>'
    return out + "</g>"


def traffic_light(d, x, y, h):
    w = h * 0.38
    out = f'<g {at(x, y)}><rect x="{f(-h * 0.05)}" y="{f(-h * 0.05)}" width="{f(h * 0.1)}" height="{f(h * 0.5)}" rx="{f(h * 0.03)}" fill="{d.shade("#5A616B")}"/>'
    out += f'<rect x="{f(-w / 2)}" y="{f(-h * 0.95)}" width="{f(w)}" height="{f(h * 0.95)}" rx="{f(w * 0.3)}" fill="{d.shade("#3A3F47")}"/>'
    for i, c in enumerate(("#F05A4F", "#FFD23F", "#3CC45A")):
        cy = -h * 0.8 + i * h * 0.3
        out += f'<circle cy="{f(cy)}" r="{f(w * 0.34)}" fill="{d.shade(c, 0.35, 0.1)}"/>' + highlight(w * 0.1, w * 0.07, -w * 0.1, cy - w * 0.14, 0.6, -30)
    return out + "</g>"
