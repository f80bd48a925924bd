"""Small SVG writing kit shared by the theme pictures: colours, shaded fills, filters, scatter."""
import math


def f(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#" + "".join(f"{max(0, min(255, round(v))):02X}" for v in t)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def light(c, t):
    return mix(c, "#FFFFFF", t)


def dark(c, t):
    return mix(c, "#000000", t)


class Doc:
    """One SVG file: defs are keyed so that a shared gradient or symbol is written once."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = {}
        self.body = []

    def add(self, *parts):
        self.body.extend(parts)

    def define(self, key, text):
        if key not in self.defs:
            self.defs[key] = text
        return key

    def shade(self, c, lift=0.28, sink=0.18):
        """A fill lit from the upper left: the ART light direction, for every solid motif."""
        key = "s" + c.lstrip("#") + (f"_{int(lift * 100)}_{int(sink * 100)}" if (lift, sink) != (0.28, 0.18) else "")
        self.define(key, f'<linearGradient id="{key}" x1="0.15" y1="0" x2="0.6" y2="1">'
                         f'<stop offset="0" stop-color="{light(c, lift)}"/><stop offset="0.55" stop-color="{c}"/>'
                         f'<stop offset="1" stop-color="{dark(c, sink)}"/></linearGradient>')
        return f"url(#{key})"

    def linear(self, key, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        units = ""
        if user:
            units = ' gradientUnits="userSpaceOnUse"'
            x1, y1, x2, y2 = user
        st = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>"
                     for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
        self.define(key, f'<linearGradient id="{key}"{units} x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{st}</linearGradient>')
        return f"url(#{key})"

    def radial(self, key, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        st = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>"
                     for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
        self.define(key, f'<radialGradient id="{key}"{units} cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}">{st}</radialGradient>')
        return f"url(#{key})"

    def drop_shadow(self, key="ds", blur=7, dy=9, opacity=0.28):
        """Soft shadow below a whole layer; one filter per layer keeps the render quick."""
        self.define(key, f'<filter id="{key}" filterUnits="userSpaceOnUse" x="{-self.w}" y="{-self.h}" '
                         f'width="{3 * self.w}" height="{3 * self.h}">'
                         f'<feGaussianBlur in="SourceAlpha" stdDeviation="{f(blur)}"/><feOffset dy="{f(dy)}" result="b"/>'
                         f'<feFlood flood-color="#1A1030" flood-opacity="{f(opacity)}"/><feComposite in2="b" operator="in"/>'
                         f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{key})"

    def glow(self, key="gl", blur=9):
        self.define(key, f'<filter id="{key}" filterUnits="userSpaceOnUse" x="{-self.w}" y="{-self.h}" '
                         f'width="{3 * self.w}" height="{3 * self.h}">'
                         f'<feGaussianBlur stdDeviation="{f(blur)}" result="b"/>'
                         f'<feMerge><feMergeNode in="b"/><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{key})"

    def blur(self, key, sd):
        self.define(key, f'<filter id="{key}" filterUnits="userSpaceOnUse" x="{-self.w}" y="{-self.h}" '
                         f'width="{3 * self.w}" height="{3 * self.h}"><feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{key})"

    def text(self, comment=None):
        head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n'
        if comment:
            head += f"<!-- {comment} -->\n"
        defs = "<defs>\n" + "\n".join(self.defs.values()) + "\n</defs>\n" if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"


def at(x, y, rot=0, s=1):
    t = f"translate({f(x)} {f(y)})"
    if rot:
        t += f" rotate({f(rot)})"
    if s != 1:
        t += f" scale({s:.3f})"
    return f'transform="{t}"'


def edge_e(x, y, w, h):
    """0 at the centre, 1 at the edge, squarish: where a point lies between calm and busy."""
    dx = (x - w / 2) / (w / 2)
    dy = (y - h / 2) / (h / 2)
    return (abs(dx) ** 4 + abs(dy) ** 4) ** 0.25


def scatter(rng, w, h, n, emin, emax=1.2, sep=0, pad=0.04, avoid=()):
    """n points out towards the edges (edge_e at least emin), at least sep apart."""
    pts, tries = [], 0
    while len(pts) < n and tries < n * 400:
        tries += 1
        x = rng.uniform(-pad * w, (1 + pad) * w)
        y = rng.uniform(-pad * h, (1 + pad) * h)
        e = edge_e(x, y, w, h)
        if not (emin <= e <= emax):
            continue
        if any((x - px) ** 2 + (y - py) ** 2 < sep * sep for px, py, _ in pts):
            continue
        if any((x - ax) ** 2 + (y - ay) ** 2 < ar * ar for ax, ay, ar in avoid):
            continue
        pts.append((x, y, e))
    return pts


def star_pts(r, inner=0.48, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return pts


def poly(pts):
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + " Z"
