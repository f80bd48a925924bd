"""The twelve background scenes. Each draws on a canvas of any portrait size, keeps the middle calm
(the heap lies there) and crowds its motif towards the edges. `bold` is the card's version: fewer,
bigger shapes."""
import math

import motifs as m
from svg import f, scatter


def base(d, w, h, key, stops):
    d.add(f'<rect width="{w}" height="{h}" fill="{d.linear(key, stops)}"/>')


def calm(d, w, h, c, a=0.5, r=0.55):
    d.add(f'<ellipse cx="{f(w / 2)}" cy="{f(h * 0.47)}" rx="{f(w * r * 1.1)}" ry="{f(h * r * 0.75)}" '
          f'fill="{d.radial("calm", [(0, c, a), (0.6, c, a * 0.5), (1, c, 0)])}"/>')


def vignette(d, w, h, c="#1A1030", a=0.32):
    d.add(f'<rect width="{w}" height="{h}" fill="{d.radial("vig", [(0, c, 0), (0.62, c, 0), (1, c, a)], r=0.72)}"/>')


def layer(d, parts, shadow=True, **kw):
    """Motifs grouped under one soft drop shadow."""
    if not parts:
        return
    flt = f' filter="{d.drop_shadow(**kw)}"' if shadow else ""
    d.add(f"<g{flt}>" + "".join(parts) + "</g>")


def fantastic(d, w, h, rng, bold):
    k = 1.6 if bold else 1
    base(d, w, h, "sky", [(0, "#241B66"), (0.45, "#5A3FC8"), (0.8, "#7B55D8"), (1, "#B45FCF")])
    calm(d, w, h, "#9C86F2", 0.55)
    dots = scatter(rng, w, h, int(150 / k), 0.42, sep=30)
    d.add('<g fill="#FFFFFF">' + "".join(
        f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(3, 6.5) * k)}" opacity="{f(rng.uniform(0.35, 0.9))}"/>' for x, y, _ in dots) + "</g>")
    back = []
    for i in range(7):
        x = -80 + i * w / 5.2 + rng.uniform(-30, 30)
        back.append(m.cloud(x, h - 210 * k + rng.uniform(-30, 30), rng.uniform(300, 380) * k, "#A98CF2", "#8A6CE0"))
    back.append(m.cloud(w * 0.08, h * 0.16, 300 * k, "#8F74EA", "#7558D8", 0.9))
    back.append(m.cloud(w * 0.98, h * 0.3, 260 * k, "#8F74EA", "#7558D8", 0.8))
    back.append(m.cloud(w * 0.0, h * 0.62, 240 * k, "#9A7EEE", "#7B5EDD", 0.8))
    layer(d, back, blur=10, dy=8, opacity=0.18)
    front, stars = [], []
    for i in range(6):
        x = -40 + i * w / 4.2 + rng.uniform(-40, 40)
        front.append(m.cloud(x, h - 70 * k + rng.uniform(-20, 30), rng.uniform(340, 430) * k, "#FFA6DA", "#E767B8"))
    if not bold:  # the card carries its own moon
        front.append(m.moon(d, w * 0.8, h * 0.09, 95 * k))
    for x, y, e in scatter(rng, w, h, int(26 / k), 0.72, sep=110 * k, avoid=[(w * 0.8, h * 0.09, 200 * k)]):
        if y > h - 230 * k:
            continue
        stars.append(m.star(d, x, y, rng.uniform(16, 34) * k * (0.7 + 0.5 * (e - 0.7)), "#FFC83D", rng.uniform(-25, 25)))
    for x, y, _ in scatter(rng, w, h, int(16 / k), 0.6, sep=90 * k):
        stars.append(m.sparkle(x, y, rng.uniform(14, 26) * k, "#FFE58A" if rng.random() < 0.5 else "#FFFFFF", 0.9))
    layer(d, stars, blur=6, dy=6, opacity=0.22)
    layer(d, front, key="ds2", blur=10, dy=10, opacity=0.2)
    vignette(d, w, h, "#1A0F4A", 0.35)


def stone(d, w, h, rng, bold):
    k = 1.6 if bold else 1
    base(d, w, h, "sand", [(0, "#CDB88F"), (0.5, "#E2D2B0"), (1, "#CDB88F")])
    calm(d, w, h, "#F2E6CC", 0.7)
    # a sprinkle of grit in the middle keeps the sand from reading as a flat fill
    grit = scatter(rng, w, h, int(70 / k), 0.15, 0.7, sep=60)
    d.add('<g>' + "".join(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rng.uniform(5, 10) * k)}" ry="{f(rng.uniform(4, 7) * k)}" '
                          f'fill="#B8A17A" opacity="0.35"/>' for x, y, _ in grit) + "</g>")
    slates = ["#6E7B8B", "#7E8A99", "#5E6A79", "#8A95A3", "#9AA3AE", "#B5A584"]
    cobbles, grout = [], []
    cw, ch = 132 * k, 104 * k
    rows = int(h / ch) + 2
    for r in range(rows):
        y = r * ch - ch * 0.3
        off = (r % 2) * cw / 2
        for c in range(int(w / cw) + 2):
            x = c * cw + off - cw * 0.4
            e = m_e(x, y, w, h)
            if e < 0.74 + rng.uniform(-0.04, 0.05):
                continue
            grout.append(f'<rect x="{f(x - cw * 0.56)}" y="{f(y - ch * 0.56)}" width="{f(cw * 1.12)}" height="{f(ch * 1.12)}" rx="{f(ch * 0.3)}"/>')
            cobbles.append(m.cobble(d, x + rng.uniform(-5, 5), y + rng.uniform(-4, 4), cw * rng.uniform(0.84, 0.92),
                                    ch * rng.uniform(0.8, 0.9), rng.choice(slates), rng.uniform(-5, 5)))
    d.add(f'<g fill="#A89878" opacity="0.7">' + "".join(grout) + "</g>")
    layer(d, cobbles, blur=4, dy=5, opacity=0.3)
    peb = []
    for x, y, e in scatter(rng, w, h, int(30 / k), 0.5, 0.74, sep=90 * k):
        s = rng.uniform(18, 36) * k
        peb.append(m.pebble(d, x, y, s * 1.3, s, rng.choice(slates[:5] + ["#D9C7A3", "#C9A97A"]), rng.uniform(-40, 40)))
    layer(d, peb, key="ds2", blur=5, dy=6, opacity=0.28)
    vignette(d, w, h, "#2E2A30", 0.3)


def m_e(x, y, w, h):
    from svg import edge_e
    return edge_e(x, y, w, h)


def forest(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "moss", [(0, "#1F7047"), (0.5, "#2F8F5B"), (1, "#1F7047")])
    calm(d, w, h, "#5BB870", 0.55)
    cx, cy = w / 2, h * 0.47
    # tree rings: the calm middle is the face of a cut trunk
    rings = []
    for i, r in enumerate(range(int(70 * k), int(w * 0.62), int(58 * k))):
        rings.append(f'<ellipse cx="{f(cx + rng.uniform(-6, 6))}" cy="{f(cy + rng.uniform(-6, 6))}" rx="{f(r * 1.0)}" ry="{f(r * 1.08)}" '
                     f'stroke-width="{f(16 * k if i % 3 else 10 * k)}"/>')
    d.add(f'<g fill="none" stroke="#A7D46F" opacity="0.16">' + "".join(rings) + "</g>")
    greens = ["#1E6B40", "#2F8F5B", "#3FA866", "#5DB56A", "#A7D46F", "#7CC46A"]
    back, front = [], []
    for x, y, e in scatter(rng, w, h, int(60 / k), 0.8, sep=70 * k):
        a = math.degrees(math.atan2(y - cy, x - cx)) + 90 + rng.uniform(-35, 35)
        back.append(m.leaf(d, x, y, rng.uniform(150, 230) * (1.2 if bold else 1), a + 180, rng.choice(greens[:3])))
    for x, y, e in scatter(rng, w, h, int(42 / k), 0.74, sep=90 * k):
        a = math.degrees(math.atan2(y - cy, x - cx)) + 90 + rng.uniform(-40, 40)
        front.append(m.leaf(d, x, y, rng.uniform(120, 190) * k, a + 180, rng.choice(greens[2:])))
    berries = []
    for x, y, e in scatter(rng, w, h, int(10 / k), 0.8, 1.0, sep=160 * k):
        for j in range(3):
            bx, by = x + (j - 1) * 22 * k, y + (j % 2) * 18 * k
            berries.append(f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(16 * k)}" fill="{d.shade("#F05A4F", 0.35, 0.15)}"/>'
                           + m.highlight(5 * k, 4 * k, bx - 5 * k, by - 6 * k, 0.7))
    layer(d, back, blur=9, dy=8, opacity=0.3)
    layer(d, front + berries, key="ds2", blur=7, dy=8, opacity=0.3)
    vignette(d, w, h, "#0E2E1C", 0.35)


def garden(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "grass", [(0, "#4FAF33"), (0.5, "#6CC644"), (1, "#4FAF33")])
    # mown stripes
    sw = w / 7
    d.add('<g fill="#FFFFFF" opacity="0.07">' + "".join(
        f'<rect x="{f(i * sw)}" y="0" width="{f(sw / 2)}" height="{h}"/>' for i in range(8)) + "</g>")
    calm(d, w, h, "#9BE070", 0.45)
    fence = []
    ph, pw, gap = 250 * k, 64 * k, 22 * k
    y0 = 40 * k
    fence.append(f'<rect x="-10" y="{f(y0 + ph * 0.28)}" width="{w + 20}" height="{f(34 * k)}" rx="{f(12 * k)}" fill="{d.shade("#EDE3D2")}"/>')
    fence.append(f'<rect x="-10" y="{f(y0 + ph * 0.72)}" width="{w + 20}" height="{f(34 * k)}" rx="{f(12 * k)}" fill="{d.shade("#EDE3D2")}"/>')
    x = -pw / 2
    while x < w + pw:
        p = f'M{f(x)} {f(y0 + ph)} L{f(x)} {f(y0 + pw * 0.5)} L{f(x + pw / 2)} {f(y0)} L{f(x + pw)} {f(y0 + pw * 0.5)} L{f(x + pw)} {f(y0 + ph)} Z'
        fence.append(f'<path d="{p}" fill="{d.shade("#FFFFFF", 0, 0.12)}" stroke="{d.shade("#FFFFFF", 0, 0.12)}" stroke-width="{f(10 * k)}" stroke-linejoin="round"/>')
        x += pw + gap
    # the strip above the fence top is sky-light lawn; under it the bed
    d.add(f'<rect width="{w}" height="{f(y0 + ph * 0.6)}" fill="#8FD866"/>')
    layer(d, fence, blur=6, dy=10, opacity=0.25)
    petals = ["#FF8FB1", "#FF6F9E", "#FFFFFF", "#FFC83D", "#C38BFF"]
    plants = []
    for x, y, e in scatter(rng, w, h, int(34 / k), 0.66, sep=80 * k, avoid=[(w / 2, -200, 0)]):
        if y < y0 + ph:
            continue
        plants.append(m.tuft(d, x, y + 30 * k, rng.uniform(40, 64) * k, rng.choice(["#3E9A2A", "#58B83A"])))
    for x, y, e in scatter(rng, w, h, int(18 / k), 0.8, sep=170 * k):
        if y < y0 + ph + 60:
            continue
        plants.append(m.bush(d, x, y, rng.uniform(130, 180) * k, rng.choice(["#3E9A2A", "#4FAA34"]), rng.choice(petals[:2] + ["#FFFFFF"])))
    flowers = []
    for x, y, e in scatter(rng, w, h, int(40 / k), 0.72, sep=80 * k):
        if y < y0 + ph * 0.95:
            continue
        flowers.append(m.flower(d, x, y, rng.uniform(30, 46) * k, rng.choice(petals), "#FFC83D" if rng.random() < 0.7 else "#FF8A3D", rot=rng.uniform(0, 70)))
    layer(d, plants, key="ds2", blur=7, dy=8, opacity=0.25)
    layer(d, flowers, key="ds3", blur=5, dy=6, opacity=0.28)
    vignette(d, w, h, "#1C4010", 0.3)


def traffic(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "asphalt", [(0, "#3F444C"), (0.5, "#4A4F57"), (1, "#3F444C")])
    calm(d, w, h, "#5E646D", 0.6)
    grain = scatter(rng, w, h, 160, 0.0, sep=40)
    d.add('<g>' + "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(3, 6))}" fill="{rng.choice(["#5C626B", "#393D44"])}" opacity="0.7"/>'
                          for x, y, _ in grain) + "</g>")
    lines = []
    kerb = 46 * k
    for side in (0, 1):
        x = kerb / 2 if side == 0 else w - kerb / 2
        # kerb stones in red and white
        y = -20
        i = 0
        while y < h:
            lines.append(f'<rect x="{f(x - kerb / 2)}" y="{f(y)}" width="{f(kerb)}" height="{f(86 * k)}" fill="{d.shade("#F05A4F" if i % 2 else "#F4F4F4", 0.2, 0.15)}"/>')
            y += 86 * k
            i += 1
        # solid double yellow and a dashed white lane
        xl = kerb + 70 * k if side == 0 else w - kerb - 70 * k
        for dx in (-14 * k, 14 * k):
            lines.append(f'<rect x="{f(xl + dx - 8 * k)}" y="-10" width="{f(16 * k)}" height="{h + 20}" rx="{f(8 * k)}" fill="#FFD23F"/>')
        xd = kerb + 185 * k if side == 0 else w - kerb - 185 * k
        y = -40
        while y < h:
            lines.append(f'<rect x="{f(xd - 10 * k)}" y="{f(y)}" width="{f(20 * k)}" height="{f(90 * k)}" rx="{f(10 * k)}" fill="#F4F4F4" opacity="0.9"/>')
            y += 170 * k
    for yz in (h * 0.055, h - h * 0.1):
        zx = kerb + 230 * k
        while zx < w - kerb - 230 * k - 40:
            lines.append(f'<rect x="{f(zx)}" y="{f(yz)}" width="{f(52 * k)}" height="{f(150 * k)}" rx="{f(10 * k)}" fill="#F4F4F4" opacity="0.92"/>')
            zx += 96 * k
    d.add("<g>" + "".join(lines) + "</g>")
    props = []
    props.append(m.sign(d, w * 0.14, h * 0.3, 260 * k, 0))
    props.append(m.sign(d, w * 0.87, h * 0.24, 250 * k, 1))
    props.append(m.sign(d, w * 0.88, h * 0.7, 250 * k, 2))
    if not bold:
        props.append(m.traffic_light(d, w * 0.11, h * 0.74, 300 * k))
    for x, y in ((w * 0.3, h * 0.22), (w * 0.73, h * 0.86), (w * 0.24, h * 0.93)):
        props.append(m.cone(d, x, y, 110 * k, rng.uniform(-8, 8)))
    props.append(f'<g><circle cx="{f(w * 0.68)}" cy="{f(h * 0.2)}" r="{f(58 * k)}" fill="{d.shade("#5A616B")}"/>'
                 f'<circle cx="{f(w * 0.68)}" cy="{f(h * 0.2)}" r="{f(40 * k)}" fill="none" stroke="#3A3F47" stroke-width="{f(10 * k)}"/></g>')
    layer(d, props, blur=8, dy=10, opacity=0.35)
    vignette(d, w, h, "#15171B", 0.35)


def sky(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "blue", [(0, "#3AA8F2"), (0.55, "#6EC6FF"), (1, "#BDE6FF")])
    d.add(f'<circle cx="{f(w * 0.12)}" cy="{f(h * 0.06)}" r="{f(520 * k)}" fill="{d.radial("sunny", [(0, "#FFF7C8", 0.9), (0.3, "#FFF1A8", 0.4), (1, "#FFF1A8", 0)])}"/>')
    calm(d, w, h, "#D6F0FF", 0.45)
    far = []
    for x, y, e in scatter(rng, w, h, int(9 / k), 0.7, 0.95, sep=300 * k):
        far.append(m.cloud(x, y, rng.uniform(200, 280) * k, "#E6F5FF", "#C2E2F8", 0.85))
    layer(d, far, shadow=False)
    near = []
    for i in range(6):
        near.append(m.cloud(-60 + i * w / 4.6 + rng.uniform(-30, 30), h - 80 * k + rng.uniform(-30, 20), rng.uniform(360, 440) * k, "#FFFFFF", "#D3EAFA"))
    for x, y in ((w * 0.02, h * 0.42), (w * 1.0, h * 0.55), (w * 0.7, h * 0.035), (w * 0.95, h * 0.17)):
        near.append(m.cloud(x, y, rng.uniform(300, 360) * k, "#FFFFFF", "#D3EAFA"))
    layer(d, near, blur=12, dy=12, opacity=0.16)
    kites = [] if bold else [m.kite(d, w * 0.83, h * 0.33, 100 * k, "#F05A4F", "#FFC83D", 14, "#FFFFFF"),
             m.kite(d, w * 0.15, h * 0.66, 86 * k, "#3CC45A", "#FF7AC8", -16, "#FFFFFF"),
             m.kite(d, w * 0.45, h * 0.1, 64 * k, "#FF8A3D", "#6B4FD8", -6, "#FFFFFF")]
    if bold:
        kites.append(m.kite(d, w * 0.16, h * 0.2, 70 * k, "#3CC45A", "#FF7AC8", -14, "#FFFFFF"))
    birds = [m.bird(x, y, rng.uniform(30, 42) * k) for x, y, _ in scatter(rng, w, h, int(6 / k), 0.62, 0.85, sep=120)]
    layer(d, kites + birds, key="ds2", blur=10, dy=26, opacity=0.18)
    vignette(d, w, h, "#1A4E80", 0.22)


def winter(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "ice", [(0, "#8FCDF5"), (0.4, "#BFE6FF"), (1, "#DFF3FF")])
    calm(d, w, h, "#F2FAFF", 0.7)
    flakes = []
    for x, y, e in scatter(rng, w, h, int(110 / k), 0.45, sep=42):
        flakes.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(4, 8) * k)}" fill="#FFFFFF" opacity="{f(rng.uniform(0.6, 1))}"/>')
    d.add("<g>" + "".join(flakes) + "</g>")
    hills = []
    hills.append(f'<path d="M-20 {f(h - 330 * k)} Q{f(w * 0.25)} {f(h - 420 * k)} {f(w * 0.55)} {f(h - 300 * k)} T{f(w + 20)} {f(h - 340 * k)} L{f(w + 20)} {h} L-20 {h} Z" fill="{d.linear("snowA", [(0, "#FFFFFF"), (1, "#D7EEFC")])}"/>')
    pines_back, pines_front = [], []
    for x in (w * 0.05, w * 0.2, w * 0.84, w * 0.97):
        pines_back.append(m.pine(d, x, h - 300 * k + rng.uniform(-20, 20), rng.uniform(280, 340) * k, "#2C5A85"))
    for x in (-w * 0.02, w * 0.12, w * 0.9, w * 1.03):
        pines_front.append(m.pine(d, x, h - 150 * k + rng.uniform(-20, 20), rng.uniform(340, 420) * k, "#1E3F6E"))
    for x, y in ((w * 0.93, h * 0.36), (w * 0.06, h * 0.48)):
        pines_back.append(m.pine(d, x, y, 240 * k, "#2C5A85"))
    pines_back.append(m.pine(d, w * 0.1, h * 0.16, 260 * k, "#24507E"))
    pines_back.append(m.pine(d, w * 0.88, h * 0.12, 220 * k, "#24507E"))
    layer(d, pines_back, blur=8, dy=10, opacity=0.22)
    d.add(hills[0])
    layer(d, pines_front, key="ds2", blur=9, dy=12, opacity=0.25)
    d.add(f'<path d="M-20 {f(h - 110 * k)} Q{f(w * 0.3)} {f(h - 190 * k)} {f(w * 0.6)} {f(h - 110 * k)} T{f(w + 20)} {f(h - 130 * k)} L{f(w + 20)} {h} L-20 {h} Z" fill="{d.linear("snowB", [(0, "#FFFFFF"), (1, "#E4F4FE")])}"/>')
    big = []
    for x, y, e in scatter(rng, w, h, int(20 / k), 0.66, sep=130 * k, avoid=[(w / 2, h + 100, 420)]):
        if y > h - 420 * k:
            continue
        big.append(m.snowflake(x, y, rng.uniform(30, 52) * k, "#FFFFFF", rng.uniform(0, 30)))
    layer(d, big, key="ds3", blur=4, dy=5, opacity=0.25)
    vignette(d, w, h, "#1E3A6E", 0.3)


def magic(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "indigo", [(0, "#241A55"), (0.5, "#3C2A7A"), (1, "#241A55")])
    calm(d, w, h, "#5E47B8", 0.6)
    cx, cy = w / 2, h * 0.47
    R = w * 0.42
    circle = (f'<g fill="none" stroke="#3DE0F5" opacity="0.22"><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(R)}" stroke-width="{f(14 * k)}"/>'
              f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(R * 0.84)}" stroke-width="{f(8 * k)}"/></g>')
    # Inside the rune circle a ring of stars, not a pentagram: runes and stars are the motif.
    circle += ('<g opacity="0.3">' + "".join(
        m.sparkle(cx + math.cos(math.radians(i * 45 + 22.5)) * R * 0.6, cy + math.sin(math.radians(i * 45 + 22.5)) * R * 0.6,
                  (30 if i % 2 else 20) * k, "#7DF0FF", 1) for i in range(8)) + "</g>")
    d.add(circle)
    ring = []
    for i in range(12):
        a = math.radians(i * 30 + 15)
        ring.append(m.rune(cx + math.cos(a) * R * 0.92, cy + math.sin(a) * R * 0.92, 22 * k, i, "#3DE0F5", i * 30 + 105, 0.3))
    d.add("<g>" + "".join(ring) + "</g>")
    glow = []
    for j, (x, y, e) in enumerate(scatter(rng, w, h, int(18 / k), 0.76, sep=150 * k)):
        glow.append(m.rune(x, y, rng.uniform(26, 40) * k, j, "#7DF0FF", rng.uniform(-20, 20)))
    d.add(f'<g filter="{d.glow()}">' + "".join(glow) + "</g>")
    gems = []
    for x, y, s, c, r in ((w * 0.1, h * 0.08, 80, "#3DE0F5", -12), (w * 0.9, h * 0.93, 90, "#FF7AC8", 10),
                          (w * 0.93, h * 0.1, 58, "#B58CFF", 14), (w * 0.07, h * 0.9, 64, "#3DE0F5", -8)):
        gems.append(m.gem(d, x, y, s * k, c, r))
    layer(d, gems, blur=10, dy=10, opacity=0.4)
    sp = []
    for x, y, e in scatter(rng, w, h, int(40 / k), 0.55, sep=70 * k):
        sp.append(m.sparkle(x, y, rng.uniform(10, 26) * k, rng.choice(["#FFFFFF", "#7DF0FF", "#FFB3E6"]), rng.uniform(0.6, 1)))
    d.add("<g>" + "".join(sp) + "</g>")
    vignette(d, w, h, "#0F0828", 0.4)


def seaside(d, w, h, rng, bold):
    k = 1.5 if bold else 1
    base(d, w, h, "sand", [(0, "#EACB8C"), (0.3, "#F3D9A4"), (1, "#F7E3B8")])
    calm(d, w, h, "#FFF1D2", 0.6)
    grains = scatter(rng, w, h, 90, 0.2, sep=50)
    d.add('<g fill="#D9B677" opacity="0.45">' + "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(3, 6))}"/>' for x, y, _ in grains) + "</g>")
    sea_h = h * 0.2
    d.add(f'<rect width="{w}" height="{f(sea_h + 60)}" fill="#E2C58E" opacity="0.6"/>')  # wet sand
    d.add(f'<g filter="{d.drop_shadow(blur=8, dy=8, opacity=0.2)}">'
          + m.wave_band(sea_h - 200, w, 26 * k, 240 * k, "#0D7FA8", -sea_h - 200)
          + m.wave_band(sea_h - 90, w, 30 * k, 260 * k, "#1FA2C7", -sea_h - 200, phase=-70)
          + m.wave_band(sea_h + 10, w, 30 * k, 220 * k, "#FFFFFF", -sea_h - 200, phase=-40)
          + m.wave_band(sea_h - 14, w, 28 * k, 220 * k, "#47BEDD", -sea_h - 200, phase=-40) + "</g>")
    d.add(m.wave_band(sea_h - 120, w, 22 * k, 200 * k, "#FFFFFF", 14 * k, phase=-20).replace('fill="#FFFFFF"', 'fill="#FFFFFF" opacity="0.45"'))
    things = []
    shells = ["#FFB38A", "#FF9EB5", "#FFE0C2", "#F7C46C"]
    for j, (x, y, e) in enumerate(scatter(rng, w, h, int(44 / k), 0.72, sep=120 * k)):
        if y < sea_h + 80:
            continue
        c = rng.choice(shells)
        if j % 3 == 0:
            things.append(m.starfish(d, x, y, rng.uniform(44, 62) * k, rng.choice(["#FF8A5C", "#FF7AC8", "#FFB03D"]), rng.uniform(0, 70)))
        elif j % 3 == 1:
            things.append(m.shell(d, x, y, rng.uniform(70, 96) * k, c, rng.uniform(-40, 40)))
        else:
            things.append(m.pebble(d, x, y, rng.uniform(26, 36) * k, rng.uniform(18, 26) * k, rng.choice(["#C9B8A0", "#9AA3AE", "#FFFFFF"]), rng.uniform(0, 90)))
    layer(d, things, key="ds2", blur=6, dy=8, opacity=0.25)
    # a lap of water in the bottom corner so both ends of the portrait have their sea
    d.add(f'<g filter="{d.drop_shadow("ds3", blur=8, dy=-6, opacity=0.15)}">'
          f'<path d="M{f(w * 0.55)} {h + 10} Q{f(w * 0.78)} {f(h - 150 * k)} {w + 10} {f(h - 230 * k)} L{w + 10} {h + 10} Z" fill="#FFFFFF"/>'
          f'<path d="M{f(w * 0.6)} {h + 10} Q{f(w * 0.8)} {f(h - 120 * k)} {w + 10} {f(h - 195 * k)} L{w + 10} {h + 10} Z" fill="#1FA2C7"/></g>')
    vignette(d, w, h, "#5A3E1A", 0.22)


def suburb(d, w, h, rng, bold):
    k = 1.45 if bold else 1
    base(d, w, h, "lawn", [(0, "#7DC36A"), (0.5, "#9BD37A"), (1, "#7DC36A")])
    calm(d, w, h, "#C4EBA2", 0.55)
    # a pale path winds through the middle
    d.add(f'<path d="M{f(w * 0.5)} -20 C{f(w * 0.2)} {f(h * 0.35)} {f(w * 0.85)} {f(h * 0.6)} {f(w * 0.45)} {h + 20}" fill="none" '
          f'stroke="#EFE2C4" stroke-width="{f(130 * k)}" stroke-linecap="round" opacity="0.55"/>')
    walls = ["#C8644A", "#D9785A", "#B9553E", "#E39A6E"]
    roofs = ["#3C8D93", "#2F767C", "#4FA5AB", "#3C8D93"]
    doors = ["#FFC83D", "#FFFFFF", "#3DA5F5", "#FF8FB1"]
    top, bottom = [], []
    hw = 230 * k
    n = int(w / (hw * 1.15)) + 2
    for i in range(n):
        x = -hw * 0.2 + i * hw * 1.2 + rng.uniform(-10, 10)
        top.append(m.house(d, x, 290 * k, hw * rng.uniform(0.9, 1.05), walls[i % 4], roofs[i % 4], doors[(i + 1) % 4]))
    hedge = []
    for y in (330 * k, h - 40 * k):
        x = -40
        while x < w + 60:
            r = rng.uniform(48, 62) * k
            hedge.append(f'<circle cx="{f(x)}" cy="{f(y - r * 0.4)}" r="{f(r)}" fill="{d.shade("#3E8E3E", 0.3, 0.2)}"/>')
            x += r * 1.3
    for i in range(n):
        x = hw * 0.4 + i * hw * 1.2 + rng.uniform(-10, 10)
        bottom.append(m.house(d, x, h - 90 * k, hw * rng.uniform(0.9, 1.05), walls[(i + 2) % 4], roofs[(i + 1) % 4], doors[i % 4]))
    side = []
    for x, y in ((w * 0.08, h * 0.35), (w * 0.92, h * 0.45), (w * 0.1, h * 0.64), (w * 0.9, h * 0.72)):
        side.append(m.tree(d, x, y, rng.uniform(150, 190) * k, rng.choice(["#4E9A4A", "#5EAE4A"])))
    for x, y in ((w * 0.9, h * 0.27), (w * 0.08, h * 0.52), (w * 0.93, h * 0.6), (w * 0.07, h * 0.78)):
        side.append(m.bush(d, x, y, 120 * k, "#4A9A44", rng.choice(["#FF8FB1", "#FFFFFF", "#FFC83D"])))
    layer(d, top, blur=8, dy=10, opacity=0.25)
    layer(d, bottom, key="ds4", blur=8, dy=10, opacity=0.25)
    layer(d, hedge, key="ds2", blur=6, dy=8, opacity=0.25)
    layer(d, side, key="ds3", blur=8, dy=10, opacity=0.25)
    vignette(d, w, h, "#203818", 0.28)


def plant(d, w, h, rng, bold):
    k = 1.4 if bold else 1
    base(d, w, h, "wall", [(0, "#D5EBC8"), (0.5, "#E8F4DC"), (1, "#D5EBC8")])
    sw = w / 9
    d.add('<g fill="#FFFFFF" opacity="0.35">' + "".join(
        f'<rect x="{f(i * sw + sw * 0.3)}" y="0" width="{f(sw * 0.4)}" height="{h}" rx="{f(sw * 0.2)}"/>' for i in range(9)) + "</g>")
    calm(d, w, h, "#F7FCF0", 0.6)
    cx, cy = w / 2, h * 0.47
    greens = ["#2E8A47", "#47A35C", "#5DBA6E", "#7CCB6A"]
    big = []
    for x, y, e in scatter(rng, w, h, int(30 / k), 0.86, sep=110 * k):
        a = math.degrees(math.atan2(y - cy, x - cx)) + 270 + rng.uniform(-30, 30)
        big.append(m.leaf(d, x, y, rng.uniform(220, 320) * k, a, rng.choice(greens), wide=0.5))
    layer(d, big, blur=12, dy=12, opacity=0.22)
    # shelves with pots at the bottom, hanging pots at the top
    pots = []
    sy = h - 150 * k
    pots.append(f'<rect x="-20" y="{f(sy)}" width="{w + 40}" height="{f(44 * k)}" rx="{f(16 * k)}" fill="{d.shade("#C49A6C")}"/>')
    for i, x in enumerate((w * 0.11, w * 0.89) if bold else (w * 0.11, w * 0.36, w * 0.64, w * 0.89)):
        pots.append(m.potted(d, x, sy + 4, rng.uniform(150, 180) * k, greens[i % 4], ["#D8744A", "#E38B5E", "#C8644A", "#D8744A"][i], i % 3))
    for x, l in ((w * 0.14, 170 * k), (w * 0.86, 230 * k)):
        pots.append(f'<path d="M{f(x)} -10 L{f(x)} {f(l)}" stroke="#A97C54" stroke-width="{f(10 * k)}" stroke-linecap="round"/>')
        pots.append(m.leaf(d, x - 40 * k, l + 90 * k, 160 * k, 140, greens[1]) + m.leaf(d, x + 40 * k, l + 90 * k, 150 * k, 220, greens[2]))
        pots.append(m.potted(d, x, l + 120 * k, 130 * k, greens[0], "#D8744A", 2))
    for x, y, s in ((w * 0.04, h * 0.42, 130), (w * 0.96, h * 0.58, 140)):
        pots.append(m.potted(d, x, y, s * k, greens[3], "#E38B5E", 1))
    layer(d, pots, key="ds2", blur=9, dy=12, opacity=0.28)
    vignette(d, w, h, "#1E3A20", 0.22)


def island(d, w, h, rng, bold):
    k = 1.4 if bold else 1
    base(d, w, h, "lagoon", [(0, "#1493B8"), (0.25, "#2CC7B5"), (0.75, "#2CC7B5"), (1, "#1493B8")])
    calm(d, w, h, "#7FEBDC", 0.55)
    rip = []
    for x, y, e in scatter(rng, w, h, int(16 / k), 0.25, 0.8, sep=180):
        rw = rng.uniform(60, 110) * k
        rip.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rw)}" ry="{f(rw * 0.32)}" fill="none" stroke="#FFFFFF" stroke-width="{f(9 * k)}" opacity="0.3"/>')
    d.add("<g>" + "".join(rip) + "</g>")
    sand = []
    # sandbanks: left bottom and right top, each rimmed with surf
    for (x, y, rx, ry) in ((w * 0.05, h * 0.86, w * 0.42, h * 0.12), (w * 1.0, h * 0.24, w * 0.34, h * 0.1), (w * 0.98, h * 0.98, w * 0.3, h * 0.07)):
        sand.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx + 26 * k)}" ry="{f(ry + 26 * k)}" fill="#E9FFFB" opacity="0.75"/>'
                    f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="{d.shade("#F6DFA6", 0.3, 0.1)}"/>')
    layer(d, sand, blur=10, dy=6, opacity=0.18)
    palms = [m.palm(d, w * 0.1, h * 0.9, 520 * k, 18), m.palm(d, w * 0.25, h * 0.93, 380 * k, -10, "#3FBF5E"),
             m.palm(d, w * 0.9, h * 0.29, 400 * k, -20), m.palm(d, w * 0.94, h * 0.99, 330 * k, -15, "#3FBF5E")]
    layer(d, palms, key="ds2", blur=10, dy=14, opacity=0.28)
    d.add(m.sun(d, w * 0.16, h * 0.075, 92 * k, "#FFD23F"))
    things = [m.starfish(d, w * 0.36, h * 0.9, 36 * k, "#FF7A5C", 15), m.shell(d, w * 0.76, h * 0.23, 56 * k, "#FF9EB5", -20)]
    layer(d, things, key="ds3", blur=5, dy=6, opacity=0.25)
    vignette(d, w, h, "#0A4050", 0.28)


SCENES = {"Fantastic": fantastic, "Stone": stone, "Forest": forest, "Garden": garden, "Traffic": traffic, "Sky": sky,
          "Winter": winter, "Magic": magic, "Seaside": seaside, "Suburb": suburb, "plant": plant, "Island": island}
