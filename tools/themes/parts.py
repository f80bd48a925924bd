"""The small pictures of a theme: tray slot, bottom strip, tray frame, thumbnail and card.
They share one layout; the palette, the ornament and the hero motif make each theme's own."""

import motifs as m
from svg import Doc, dark, f, light

# rim: the raised tray colour; well: the recess; bed: the tray floor inside the frame
PALETTES = {
    "Fantastic": dict(rim="#7B5FE0", well="#3E2C96", bed="#D9CFFF", body="#4A34A8", accent="#FF7AC8"),
    "Stone": dict(rim="#8A95A3", well="#55606E", bed="#EFE4CC", body="#6E7B8B", accent="#D9C7A3"),
    "Forest": dict(rim="#3FA866", well="#1E6B40", bed="#D6EDB8", body="#2F8F5B", accent="#A7D46F"),
    "Garden": dict(rim="#7ED452", well="#3E9A2A", bed="#E2F7CF", body="#4FAF33", accent="#FF8FB1"),
    "Traffic": dict(rim="#6A7078", well="#33373D", bed="#DADDE2", body="#4A4F57", accent="#FFD23F"),
    "Sky": dict(rim="#8AD3FF", well="#3A9BE0", bed="#EAF7FF", body="#4FB3F5", accent="#FFFFFF"),
    "Winter": dict(rim="#D4EFFF", well="#3A6AA8", bed="#F2FAFF", body="#2A4E86", accent="#FFFFFF"),
    "Magic": dict(rim="#5A44A8", well="#22164F", bed="#D8D0F8", body="#3C2A7A", accent="#3DE0F5"),
    "Seaside": dict(rim="#3DB8DA", well="#0D7FA8", bed="#FFF1D2", body="#1FA2C7", accent="#F3D9A4"),
    "Suburb": dict(rim="#D9785A", well="#8E3F2E", bed="#FBE3D2", body="#C8644A", accent="#3C8D93"),
    "plant": dict(rim="#E38B5E", well="#A4502F", bed="#E8F4DC", body="#D8744A", accent="#47A35C"),
    "Island": dict(rim="#45D8C6", well="#128F8C", bed="#FFF3CF", body="#2CC7B5", accent="#FFD23F"),
}


def ornament(d, name, x, y, s, rot=0):
    """The theme's mark at size s (about its width), for corners, slots and strips."""
    if name == "Fantastic":
        return m.star(d, x, y, s * 0.5, "#FFC83D", rot)
    if name == "Stone":
        return m.pebble(d, x, y, s * 0.46, s * 0.34, "#9AA3AE", rot)
    if name == "Forest":
        return m.leaf(d, x, y + s * 0.5, s, rot, "#A7D46F")
    if name == "Garden":
        return m.flower(d, x, y, s * 0.5, "#FF8FB1", "#FFC83D", rot=rot)
    if name == "Traffic":
        return (f'<g {m.at(x, y, rot)}><circle r="{f(s * 0.5)}" fill="#FFFFFF"/><circle r="{f(s * 0.42)}" fill="{d.shade("#F05A4F")}"/>'
                f'<rect x="{f(-s * 0.26)}" y="{f(-s * 0.07)}" width="{f(s * 0.52)}" height="{f(s * 0.14)}" rx="{f(s * 0.05)}" fill="#FFFFFF"/></g>')
    if name == "Sky":
        return m.cloud(x, y + s * 0.15, s * 1.1)
    if name == "Winter":
        return m.snowflake(x, y, s * 0.48, "#FFFFFF", rot)
    if name == "Magic":
        return m.gem(d, x, y, s * 0.5, "#3DE0F5", rot)
    if name == "Seaside":
        return m.shell(d, x, y, s * 0.8, "#FFB38A", rot)
    if name == "Suburb":
        return m.house(d, x, y + s * 0.45, s * 0.72, "#C8644A", "#3C8D93")
    if name == "plant":
        return m.leaf(d, x, y + s * 0.5, s, rot, "#47A35C")
    return m.sun(d, x, y, s * 0.28, "#FFD23F", 10)


def slot(name):
    """One recessed tray slot: a raised rim around a well that is shaded from its upper rim."""
    p = PALETTES[name]
    d = Doc(140, 160)
    d.define("sl", '<filter id="sl" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="5"/></filter>')
    d.define("wc", '<clipPath id="wc"><rect x="18" y="18" width="104" height="120" rx="24"/></clipPath>')
    d.add('<rect x="8" y="14" width="124" height="142" rx="32" fill="#000" opacity="0.28" filter="url(#sl)"/>')
    d.add(f'<rect x="6" y="6" width="128" height="144" rx="32" fill="{dark(p["rim"], 0.2)}"/>')
    d.add(f'<rect x="6" y="6" width="128" height="140" rx="32" fill="{d.shade(p["rim"], 0.35, 0.12)}"/>')
    d.add(m.highlight(22, 8, 44, 13, 0.45, -8))
    well = d.linear("well", [(0, dark(p["well"], 0.25)), (0.5, p["well"]), (1, light(p["well"], 0.2))])
    d.add(f'<rect x="18" y="18" width="104" height="120" rx="24" fill="{well}"/>')
    d.add(f'<g clip-path="url(#wc)"><g opacity="0.2">{ornament(d, name, 70, 78, 54)}</g>'
          f'<rect x="12" y="6" width="116" height="132" rx="30" fill="none" stroke="#000" stroke-opacity="0.4" stroke-width="14" filter="url(#sl)"/>'
          f'<rect x="18" y="128" width="104" height="16" rx="8" fill="#FFF" opacity="0.18"/></g>')
    return d, f"{name} tray slot: a recess the item sits in front of, centred at 70, 78", None


def bottom(name):
    """The tray's base strip, full width: the theme's edge along the top, a calm body below."""
    p = PALETTES[name]
    W, H = 1080, 300
    d = Doc(W, H)
    body = d.linear("body", [(0, light(p["body"], 0.08)), (1, dark(p["body"], 0.28))])
    d.define("bs", f'<filter id="bs" filterUnits="userSpaceOnUse" x="0" y="0" width="{W}" height="{H}"><feGaussianBlur stdDeviation="10"/></filter>')
    d.add(f'<rect x="-20" y="56" width="{W + 40}" height="260" rx="50" fill="#000" opacity="0.3" filter="url(#bs)"/>')
    d.add(f'<rect x="-20" y="70" width="{W + 40}" height="260" rx="50" fill="{body}"/>')
    d.add(f'<rect x="-20" y="70" width="{W + 40}" height="30" rx="15" fill="{light(p["body"], 0.25)}" opacity="0.5"/>')
    # a row of faint marks across the body so the strip reads as part of the theme
    marks = "".join(ornament(d, name, 90 + i * 180 + (i % 2) * 20, 200 + (i % 2) * 30, 58, (i % 3 - 1) * 15) for i in range(6))
    d.add(f'<g opacity="0.16">{marks}</g>')
    d.add(EDGE[name](d, W))
    return d, f"{name} bottom strip: the tray's base; the top 70 carries the theme's edge", None


def _edge_fantastic(d, W):
    s = "".join(m.cloud(-20 + i * 140, 104 + (i % 2) * 8, 190 + (i % 3) * 20, "#FFA6DA", "#E767B8") for i in range(9))
    s += "".join(m.star(d, 80 + i * 240, 36 + (i % 2) * 18, 20, "#FFC83D", i * 13) for i in range(5))
    return s


def _edge_stone(d, W):
    cols = ["#8A95A3", "#6E7B8B", "#9AA3AE", "#7E8A99", "#B5A584"]
    return "".join(m.cobble(d, 30 + i * 104, 74 + (i % 2) * 4, 96, 70, cols[i % 5], (i % 3 - 1) * 3) for i in range(11))


def _edge_forest(d, W):
    g = ["#1E6B40", "#3FA866", "#A7D46F", "#5DB56A"]
    return "".join(m.leaf(d, i * 66, 104, 76 + (i % 3) * 12, -40 + (i * 37) % 80, g[i % 4]) for i in range(17))


def _edge_garden(d, W):
    s = "".join(m.tuft(d, i * 60 + 10, 92, 50 + (i % 3) * 10, "#58B83A" if i % 2 else "#3E9A2A") for i in range(19))
    s += "".join(m.flower(d, 60 + i * 140, 60 + (i % 2) * 12, 30, ["#FF8FB1", "#FFFFFF", "#FFC83D", "#FF6F9E"][i % 4], rot=i * 20) for i in range(8))
    return s


def _edge_traffic(d, W):
    s = "".join(f'<rect x="{i * 90}" y="58" width="90" height="34" fill="{d.shade("#F05A4F" if i % 2 else "#F4F4F4", 0.2, 0.15)}"/>' for i in range(13))
    s += "".join(f'<rect x="{40 + i * 170}" y="176" width="100" height="18" rx="9" fill="#FFD23F" opacity="0.85"/>' for i in range(7))
    return s


def _edge_sky(d, W):
    return "".join(m.cloud(-30 + i * 130, 104 + (i % 2) * 8, 180 + (i % 3) * 24, "#FFFFFF", "#D3EAFA") for i in range(9))


def _edge_winter(d, W):
    s = f'<path d="M-20 100 ' + " ".join(f"Q{i * 120 + 60} {40 + (i % 2) * 16} {i * 120 + 120} 96" for i in range(10)) + f' L{W + 20} 130 L-20 130 Z" fill="#FFFFFF"/>'
    s += "".join(m.snowflake(100 + i * 220, 200 + (i % 2) * 30, 26, "#FFFFFF", 10 * i, 0.6) for i in range(5))
    return s


def _edge_magic(d, W):
    s = f'<g filter="{d.glow("g2", 6)}">' + "".join(m.rune(70 + i * 118, 150, 18, i, "#7DF0FF", 0, 0.9) for i in range(9)) + "</g>"
    s += "".join(m.gem(d, 40 + i * 250, 70, 38, ["#3DE0F5", "#FF7AC8", "#B58CFF"][i % 3], (i % 3 - 1) * 10) for i in range(5))
    return s


def _edge_seaside(d, W):
    s = m.wave_band(66, W, 18, 160, "#FFFFFF", 40, x0=-60)
    s += m.wave_band(80, W, 16, 160, "#47BEDD", 40, x0=-40)
    s += "".join(m.shell(d, 120 + i * 280, 210, 60, ["#FFB38A", "#FF9EB5", "#FFE0C2"][i % 3], (i % 2) * 30 - 15) for i in range(4))
    return s


def _edge_suburb(d, W):
    s = "".join(f'<circle cx="{i * 78}" cy="{70 + (i % 2) * 6}" r="{46 + (i % 3) * 5}" fill="{d.shade("#3E8E3E", 0.3, 0.2)}"/>' for i in range(15))
    s += "".join(f'<circle cx="{30 + i * 156}" cy="{54 + (i % 2) * 10}" r="10" fill="{["#FF8FB1", "#FFFFFF", "#FFC83D"][i % 3]}"/>' for i in range(7))
    return s


def _edge_plant(d, W):
    s = "".join(m.leaf(d, 40 + i * 90, 100, 80 + (i % 3) * 12, -50 + (i * 41) % 100, ["#2E8A47", "#47A35C", "#7CCB6A"][i % 3], wide=0.45) for i in range(12))
    s += f'<rect x="-20" y="84" width="{W + 40}" height="40" rx="16" fill="{d.shade("#E38B5E")}"/>'
    return s


def _edge_island(d, W):
    s = f'<rect x="-20" y="70" width="{W + 40}" height="70" rx="30" fill="{d.shade("#F6DFA6", 0.3, 0.1)}"/>'
    s += m.wave_band(62, W, 14, 180, "#FFFFFF", 20, x0=-50)
    s += m.starfish(d, 160, 112, 26, "#FF7A5C", 10) + m.shell(d, 820, 110, 40, "#FF9EB5", -10)
    return s


EDGE = {"Fantastic": _edge_fantastic, "Stone": _edge_stone, "Forest": _edge_forest, "Garden": _edge_garden,
        "Traffic": _edge_traffic, "Sky": _edge_sky, "Winter": _edge_winter, "Magic": _edge_magic,
        "Seaside": _edge_seaside, "Suburb": _edge_suburb, "plant": _edge_plant, "Island": _edge_island}

FRAME = 300
BORDER = 96


def frame(name):
    """The tray frame, sliced: a raised rim in the theme colour around a light bed; the corner
    ornaments stay inside the unstretched corners."""
    p = PALETTES[name]
    S, B = FRAME, BORDER
    d = Doc(S, S)
    d.define("fs", f'<filter id="fs" filterUnits="userSpaceOnUse" x="0" y="0" width="{S}" height="{S}"><feGaussianBlur stdDeviation="6"/></filter>')
    d.add(f'<rect x="10" y="16" width="{S - 20}" height="{S - 22}" rx="56" fill="#000" opacity="0.3" filter="url(#fs)"/>')
    d.add(f'<rect x="8" y="8" width="{S - 16}" height="{S - 18}" rx="56" fill="{dark(p["rim"], 0.25)}"/>')
    d.add(f'<rect x="8" y="8" width="{S - 16}" height="{S - 24}" rx="56" fill="{d.linear("rim", [(0, light(p["rim"], 0.3)), (0.5, p["rim"]), (1, dark(p["rim"], 0.1))])}"/>')
    d.add(f'<rect x="40" y="40" width="{S - 80}" height="{S - 82}" rx="30" fill="{dark(p["rim"], 0.3)}"/>')
    d.add(f'<rect x="42" y="46" width="{S - 84}" height="{S - 90}" rx="28" fill="{p["bed"]}"/>')
    d.add(f'<rect x="42" y="46" width="{S - 84}" height="18" rx="9" fill="#000" opacity="0.08"/>')
    d.add(m.highlight(26, 8, 56, 20, 0.45, -4))
    corners = [(26, 26, -15), (S - 26, 26, 15), (26, S - 32, 15), (S - 26, S - 32, -15)]
    d.add(f'<g filter="{d.drop_shadow("ds", 3, 4, 0.3)}">' + "".join(ornament(d, name, x, y, 44, r) for x, y, r in corners) + "</g>")
    return d, f"{name} tray frame, nine-sliced with a {B} border on every side", [B, B, B, B]


def hero(d, name, cx, cy, s):
    """The theme in one bold motif, for the card."""
    if name == "Fantastic":
        return (m.moon(d, cx, cy, s * 0.62) + m.star(d, cx + s * 0.62, cy - s * 0.5, s * 0.2, "#FFC83D", 12)
                + m.star(d, cx - s * 0.7, cy + s * 0.55, s * 0.15, "#FFE58A", -10) + m.sparkle(cx + s * 0.5, cy + s * 0.6, s * 0.14))
    if name == "Stone":
        return (m.pebble(d, cx, cy + s * 0.45, s * 0.7, s * 0.36, "#6E7B8B") + m.pebble(d, cx + s * 0.05, cy - s * 0.05, s * 0.5, s * 0.27, "#D9C7A3", -4)
                + m.pebble(d, cx - s * 0.02, cy - s * 0.45, s * 0.32, s * 0.2, "#8A95A3", 6))
    if name == "Forest":
        rings = "".join(f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.15)}" rx="{f(s * r)}" ry="{f(s * r * 0.62)}" fill="none" stroke="#B7834F" stroke-width="{f(s * 0.035)}"/>'
                        for r in (0.14, 0.28, 0.42))
        return (f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.22)}" rx="{f(s * 0.62)}" ry="{f(s * 0.4)}" fill="{d.shade("#8A5A3C")}"/>'
                f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.15)}" rx="{f(s * 0.56)}" ry="{f(s * 0.35)}" fill="{d.shade("#E8C28A", 0.3, 0.1)}"/>' + rings
                + m.leaf(d, cx - s * 0.1, cy - s * 0.05, s * 0.7, -30, "#3FA866") + m.leaf(d, cx + s * 0.05, cy - s * 0.05, s * 0.62, 28, "#A7D46F"))
    if name == "Garden":
        return (f'<path d="M{f(cx)} {f(cy + s * 0.9)} Q{f(cx - s * 0.1)} {f(cy + s * 0.3)} {f(cx)} {f(cy)}" fill="none" stroke="#3E9A2A" stroke-width="{f(s * 0.09)}" stroke-linecap="round"/>'
                + m.leaf(d, cx - s * 0.04, cy + s * 0.62, s * 0.45, -60, "#58B83A") + m.leaf(d, cx - s * 0.04, cy + s * 0.72, s * 0.4, 55, "#3E9A2A")
                + m.flower(d, cx, cy - s * 0.1, s * 0.55, "#FF8FB1", "#FFC83D", 6))
    if name == "Traffic":
        return m.traffic_light(d, cx - s * 0.18, cy + s * 0.55, s * 1.25) + m.cone(d, cx + s * 0.45, cy + s * 0.9, s * 0.55, 6)
    if name == "Sky":
        return m.cloud(cx + s * 0.35, cy + s * 0.75, s * 0.9) + m.kite(d, cx - s * 0.05, cy - s * 0.45, s * 0.5, "#F05A4F", "#FFC83D", 12)
    if name == "Winter":
        return m.pine(d, cx, cy + s * 0.85, s * 1.5, "#1E3F6E") + m.snowflake(cx + s * 0.62, cy - s * 0.55, s * 0.22, "#FFFFFF", 15)
    if name == "Magic":
        return (m.gem(d, cx - s * 0.35, cy + s * 0.2, s * 0.42, "#B58CFF", -18) + m.gem(d, cx + s * 0.38, cy + s * 0.25, s * 0.38, "#FF7AC8", 16)
                + m.gem(d, cx, cy - s * 0.05, s * 0.62, "#3DE0F5") + m.sparkle(cx + s * 0.55, cy - s * 0.5, s * 0.16) + m.sparkle(cx - s * 0.6, cy - s * 0.35, s * 0.11))
    if name == "Seaside":
        return m.shell(d, cx - s * 0.1, cy - s * 0.05, s * 1.05, "#FFB38A", -8) + m.starfish(d, cx + s * 0.55, cy + s * 0.55, s * 0.3, "#FF8A5C", 20)
    if name == "Suburb":
        return m.house(d, cx, cy + s * 0.65, s * 1.05) + m.bush(d, cx - s * 0.6, cy + s * 0.75, s * 0.45, "#4A9A44", "#FF8FB1") + m.bush(d, cx + s * 0.62, cy + s * 0.78, s * 0.4, "#4A9A44", "#FFFFFF")
    if name == "plant":
        return m.potted(d, cx, cy + s * 0.8, s * 0.78, "#47A35C", "#D8744A", 0)
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.75)}" rx="{f(s * 0.95)}" ry="{f(s * 0.26)}" fill="#E9FFFB" opacity="0.8"/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.75)}" rx="{f(s * 0.85)}" ry="{f(s * 0.2)}" fill="{d.shade("#F6DFA6", 0.3, 0.1)}"/>'
            + m.palm(d, cx - s * 0.15, cy + s * 0.78, s * 1.25, 14))


def thumbnail(name, scene_doc):
    """A miniature of the background in a rounded cream frame, for the themes grid."""
    W, H, pad = 300, 420, 14
    iw, ih = W - 2 * pad, H - 2 * pad
    k = iw / 1080
    inner = scene_doc(name, 1080, round(ih / k))
    d = Doc(W, H)
    d.defs.update(inner.defs)
    d.define("tc", f'<clipPath id="tc"><rect x="{pad}" y="{pad}" width="{iw}" height="{ih}" rx="22"/></clipPath>')
    d.define("ts", f'<filter id="ts" filterUnits="userSpaceOnUse" x="0" y="0" width="{W}" height="{H}"><feGaussianBlur stdDeviation="4"/></filter>')
    d.add(f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="34" fill="#E8D2B0"/>')
    d.add(f'<rect x="6" y="6" width="{W - 12}" height="{H - 14}" rx="31" fill="{d.linear("cream", [(0, "#FFFDF7"), (1, "#FFF0D8")])}"/>')
    d.add(f'<g clip-path="url(#tc)"><g transform="translate({pad} {pad}) scale({k:.5f})">' + "\n".join(inner.body) + "</g>"
          f'<rect x="{pad - 6}" y="{pad - 10}" width="{iw + 12}" height="{ih + 12}" rx="26" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="8" filter="url(#ts)"/></g>')
    d.add(m.highlight(34, 3, 64, 9, 0.8, -2))
    return d, f"{name} thumbnail for the themes grid: the background in miniature", None


def card(name, scene_doc):
    """The flat picture for level cards and the unlock popup: the scene in big shapes under one
    bold motif."""
    W, H = 600, 800
    k = W / 1080
    inner = scene_doc(name, 1080, round(H / k), bold=True)
    d = Doc(W, H)
    d.defs.update(inner.defs)
    d.define("cc", f'<clipPath id="cc"><rect x="6" y="6" width="{W - 12}" height="{H - 12}" rx="40"/></clipPath>')
    glow = d.radial("halo", [(0, "#FFFFFF", 0.7), (0.6, "#FFFFFF", 0.45), (0.8, "#FFFFFF", 0.2), (1, "#FFFFFF", 0)])
    hero_svg = hero(d, name, 540, round(H / k) * 0.46, 330)
    d.add(f'<g clip-path="url(#cc)"><g transform="scale({k:.5f})">' + "\n".join(inner.body)
          + f'<circle cx="540" cy="{f(round(H / k) * 0.47)}" r="470" fill="{glow}"/>'
          + f'<g filter="{d.drop_shadow("hs", 12, 18, 0.3)}">{hero_svg}</g></g></g>')
    d.add(f'<rect x="6" y="6" width="{W - 12}" height="{H - 12}" rx="40" fill="none" stroke="{dark(PALETTES[name]["body"], 0.2)}" stroke-width="10"/>')
    d.add(f'<rect x="14" y="14" width="{W - 28}" height="{H - 28}" rx="33" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="6"/>')
    return d, f"{name} flat card picture: the theme in bold shapes", None


def pictures(name, scene_doc):
    return {"slot": slot(name), "bottom": bottom(name), "frame": frame(name),
            "thumbnail": thumbnail(name, scene_doc), "card": card(name, scene_doc)}
