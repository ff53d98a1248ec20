#!/usr/bin/python3
"""Draws every image of the skin and the program icon.

    /usr/bin/python3 resources/artwork/draw_skin.py

Needs Debian's python3-pil and the fonts fonts-dejavu-core and
fonts-wqy-microhei. Output is deterministic, so a redraw without changes
leaves the committed files as they are. Pixel sizes and frame arrangements
are fixed by the layouts (source rectangles point into the frames); the look
is free.

Shapes are drawn at four times their size and scaled down, which gives
smooth edges without an anti-aliasing renderer.
"""
import io
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
THEME = os.path.join(RES, "themes", "default")
ZELQA = os.path.join(THEME, "zelqa")
PUBLIC = os.path.join(THEME, "public")

SS = 4  # supersampling factor

# The three blues of the stacked button frames: normal, light (hot), dark.
BLUE = (0x30, 0x83, 0xFE)
BLUE_LIGHT = (0x0E, 0x9E, 0xFF)
BLUE_DARK = (0x01, 0x67, 0xFE)
FRAME_BLUES = [BLUE, BLUE_LIGHT, BLUE_DARK]
INK = (0x33, 0x33, 0x33)
BORDER = (0xD0, 0xD4, 0xD9)

LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def save(img, *parts):
    path = os.path.join(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def canvas(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * SS, h * SS), color)


def down(img):
    return img.resize((img.width // SS, img.height // SS), Image.LANCZOS)


def s(v):
    """A coordinate or a box in supersampled pixels."""
    if isinstance(v, (tuple, list)):
        return [tuple(s(x)) if isinstance(x, (tuple, list)) else x * SS for x in v]
    return v * SS


def si(v):
    """A line width in supersampled pixels."""
    return int(round(v * SS))


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical_gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1))
        for x in range(w):
            px[x, y] = c
    return img


def diagonal_gradient(w, h, a, b):
    """From colour a at the top left to colour b at the bottom right."""
    span = float(w + h * 0.6) or 1.0
    mask = Image.new("L", (w, h))
    mask.putdata([int(255 * min(1.0, (x + y * 0.6) / span)) for y in range(h) for x in range(w)])
    return Image.composite(Image.new("RGBA", (w, h), b + (255,)), Image.new("RGBA", (w, h), a + (255,)), mask)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def rounded(draw, box, r, **kw):
    draw.rounded_rectangle(s(box), radius=s(r), **kw)


def stack(frames):
    w = frames[0].width
    out = Image.new("RGBA", (w, sum(f.height for f in frames)), (0, 0, 0, 0))
    y = 0
    for f in frames:
        out.paste(f, (0, y))
        y += f.height
    return out


# --- backgrounds -----------------------------------------------------------

def hero(w, h, hero_h):
    """A deep blue band with soft light ribbons over a light page below it."""
    img = Image.new("RGBA", (w, h), (0xF7, 0xF9, 0xFC, 255))
    band = diagonal_gradient(w, hero_h + 40, (0x12, 0x3C, 0xB8), (0x2E, 0x8B, 0xFF))
    # Ribbons: translucent sine bands, blurred, like light through film.
    ribbons = Image.new("RGBA", (w * 2, (hero_h + 40) * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(ribbons)
    for k, (amp, phase, alpha, y0) in enumerate([(38, 0.0, 60, 150), (30, 1.7, 45, 210), (24, 3.1, 35, 110)]):
        pts = []
        for x in range(0, w * 2 + 1, 8):
            pts.append((x, (y0 + amp * math.sin(x / 140.0 + phase)) * 2))
        for t in range(26 - 6 * k):
            d.line([(x, y + t * 2) for x, y in pts], fill=(255, 255, 255, alpha // 2), width=3)
    ribbons = ribbons.resize((w, hero_h + 40), Image.LANCZOS).filter(ImageFilter.GaussianBlur(1.2))
    band = Image.alpha_composite(band, ribbons)
    # Bokeh dots.
    dots = Image.new("RGBA", band.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(dots)
    for i in range(18):
        x = (i * 137) % w
        y = (i * 71) % (hero_h - 20) + 10
        r = 6 + (i * 13) % 22
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 18 + (i * 7) % 24))
    band = Image.alpha_composite(band, dots.filter(ImageFilter.GaussianBlur(3)))
    # The band ends in a gentle wave into the light page.
    mask = Image.new("L", (w * SS, (hero_h + 40) * SS), 0)
    md = ImageDraw.Draw(mask)
    pts = [(0, 0), (w * SS, 0)]
    for x in range(w, -1, -4):
        y = hero_h + 14 * math.sin(x / 95.0 + 0.6) + 8 * math.sin(x / 41.0)
        pts.append((x * SS, y * SS))
    md.polygon(pts, fill=255)
    mask = mask.resize(band.size, Image.LANCZOS)
    img.paste(band, (0, 0), mask)
    # A thin highlight along the wave edge.
    edge = Image.new("RGBA", (w * SS, (hero_h + 40) * SS), (0, 0, 0, 0))
    ed = ImageDraw.Draw(edge)
    line = []
    for x in range(0, w + 1, 4):
        y = hero_h + 14 * math.sin(x / 95.0 + 0.6) + 8 * math.sin(x / 41.0)
        line.append((x * SS, (y + 3) * SS))
    ed.line(line, fill=(0x30, 0x83, 0xFE, 70), width=3 * SS)
    img.alpha_composite(edge.resize(band.size, Image.LANCZOS))
    return img


def text_center(img, text, font, y, fill, shadow=True):
    d = ImageDraw.Draw(img)
    box = d.textbbox((0, 0), text, font=font)
    x = (img.width - (box[2] - box[0])) // 2 - box[0]
    if shadow:
        sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(sh).text((x, y + 2), text, font=font, fill=(0, 20, 80, 90))
        img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(3)))
        d = ImageDraw.Draw(img)
    d.text((x, y), text, font=font, fill=fill)


def draw_backgrounds():
    title = ImageFont.truetype(LATIN_BOLD, 54)
    sub = ImageFont.truetype(CJK, 18)
    small = ImageFont.truetype(CJK, 13)

    bg = hero(600, 400, 232)
    text_center(bg, "Lumivane", title, 78, (255, 255, 255, 255))
    text_center(bg, "轻松剪辑  ·  精彩成片", sub, 152, (225, 236, 255, 255))
    # A soft rule above the bottom row keeps the consent line apart.
    d = ImageDraw.Draw(bg)
    d.line((20, 364, 580, 364), fill=(0xE6, 0xEA, 0xF0, 255), width=1)
    save(bg, ZELQA, "bg.png")
    save(bg, ZELQA, "bg2.png")

    done = hero(600, 400, 232)
    # A large tick in a glowing ring.
    ring = canvas(600, 400)
    rd = ImageDraw.Draw(ring)
    cx, cy, r = 300, 122, 46
    rd.ellipse(s((cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10)), fill=(255, 255, 255, 40))
    rd.ellipse(s((cx - r, cy - r, cx + r, cy + r)), fill=(255, 255, 255, 255))
    rd.line(s([(cx - 22, cy + 1), (cx - 6, cy + 17), (cx + 24, cy - 15)]), fill=BLUE + (255,), width=si(9), joint="curve")
    for px, py in [(cx - 22, cy + 1), (cx + 24, cy - 15)]:
        rd.ellipse(s((px - 4.5, py - 4.5, px + 4.5, py + 4.5)), fill=BLUE + (255,))
    done.alpha_composite(down(ring))
    text_center(done, "安装成功，开始创作吧", sub, 186, (255, 255, 255, 255))
    d = ImageDraw.Draw(done)
    tip = "Lumivane 已准备就绪"
    box = d.textbbox((0, 0), tip, font=small)
    d.text(((600 - box[2]) // 2, 356), tip, font=small, fill=(0x8E, 0x99, 0xA6, 255))
    save(done, ZELQA, "bg4.png")

    mask = Image.new("RGBA", (500, 130))
    px = mask.load()
    for y in range(130):
        a = int(255 * (1 - y / 129) ** 1.6)
        for x in range(500):
            px[x, y] = (255, 255, 255, a)
    save(mask, PUBLIC, "bk", "bg_image_mask.png")


# --- logo and icon ---------------------------------------------------------

def logo(size):
    """A rounded tile with a gradient, a lens ring and a play mark."""
    img = canvas(size, size)
    tile = diagonal_gradient(size * SS, size * SS, (0x2E, 0x8B, 0xFF), (0x5B, 0x3C, 0xE6))
    mask = Image.new("L", tile.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, tile.width - 1, tile.height - 1), radius=int(tile.width * 0.23), fill=255)
    img.paste(tile, (0, 0), mask)
    d = ImageDraw.Draw(img)
    c = size * SS / 2
    r = size * SS * 0.30
    w = max(SS, int(size * SS * 0.07))
    d.ellipse((c - r, c - r, c + r, c + r), outline=(255, 255, 255, 235), width=w)
    t = r * 0.62
    d.polygon([(c - t * 0.45, c - t * 0.8), (c - t * 0.45, c + t * 0.8), (c + t * 0.95, c)], fill=(255, 255, 255, 255))
    # A glint at the top left of the tile.
    glint = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(glint).ellipse((-size * SS * 0.3, -size * SS * 0.6, size * SS * 0.9, size * SS * 0.35), fill=(255, 255, 255, 36))
    img = Image.alpha_composite(img, Image.composite(glint, Image.new("RGBA", img.size, (0, 0, 0, 0)), mask))
    return down(img)


def write_ico(path, pngs):
    """An icon file of PNG-compressed 32-bit images (all 256 by 256)."""
    header = struct.pack("<HHH", 0, 1, len(pngs))
    offset = 6 + 16 * len(pngs)
    entries, blobs = b"", b""
    for png in pngs:
        entries += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
        blobs += png
    with open(path, "wb") as f:
        f.write(header + entries + blobs)


def draw_logo_and_icon():
    save(logo(24), ZELQA, "logo.png")
    big = logo(256)
    buf = io.BytesIO()
    big.save(buf, "PNG", optimize=True)
    os.makedirs(os.path.join(RES, "icons"), exist_ok=True)
    write_ico(os.path.join(RES, "icons", "InstallPage.ico"), [buf.getvalue()] * 9)


# --- buttons and small parts ------------------------------------------------

def big_button(color):
    """219 by 64: a 54-pixel pill with a glossy top and a soft coloured
    shadow in the 10 pixels below it (the text padding keeps text off it)."""
    img = canvas(219, 64)
    sh = canvas(219, 64)
    rounded(ImageDraw.Draw(sh), (10, 12, 209, 60), 24, fill=color + (110,))
    img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(s(3.5))))
    body = Image.new("RGBA", img.size, (0, 0, 0, 0))
    grad = vertical_gradient(219 * SS, 54 * SS, shade(color, 1.12) + (255,), shade(color, 0.92) + (255,))
    mask = Image.new("L", (219 * SS, 54 * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle((s(2), s(1), s(217), s(53)), radius=s(26), fill=255)
    body.paste(grad, (0, 0), mask)
    gloss = Image.new("L", mask.size, 0)
    ImageDraw.Draw(gloss).rounded_rectangle((s(4), s(2), s(215), s(27)), radius=s(24), fill=40)
    body.paste(Image.new("RGBA", mask.size, (255, 255, 255, 255)), (0, 0), Image.composite(gloss, Image.new("L", mask.size, 0), mask))
    img.alpha_composite(body)
    return down(img)


def small_button(color):
    img = canvas(94, 38)
    d = ImageDraw.Draw(img)
    grad = vertical_gradient(94 * SS, 38 * SS, shade(color, 1.08) + (255,), shade(color, 0.94) + (255,))
    mask = Image.new("L", grad.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, grad.width - 1, grad.height - 1), radius=s(5), fill=255)
    img.paste(grad, (0, 0), mask)
    d.line((s(5), s(1), s(89), s(1)), fill=(255, 255, 255, 60), width=SS)
    return down(img)


def arrow(color):
    img = canvas(13, 13)
    d = ImageDraw.Draw(img)
    d.ellipse(s((0.5, 0.5, 12.5, 12.5)), outline=color + (255,), width=si(1))
    d.line(s([(5.2, 3.8), (8, 6.5), (5.2, 9.2)]), fill=color + (255,), width=si(1.4), joint="curve")
    return down(img)


def check_box(checked):
    img = canvas(16, 16)
    d = ImageDraw.Draw(img)
    if checked:
        rounded(d, (0.5, 0.5, 15.5, 15.5), 3, fill=BLUE + (255,))
        d.line(s([(4, 8.2), (7, 11), (12.2, 5.2)]), fill=(255, 255, 255, 255), width=si(1.8), joint="curve")
    else:
        rounded(d, (0.5, 0.5, 15.5, 15.5), 3, fill=(255, 255, 255, 255), outline=(0xB4, 0xBC, 0xC6, 255), width=si(1))
    return down(img)


def cross(color):
    img = canvas(10, 10)
    d = ImageDraw.Draw(img)
    d.line(s([(1, 1), (9, 9)]), fill=color + (255,), width=si(1.5))
    d.line(s([(9, 1), (1, 9)]), fill=color + (255,), width=si(1.5))
    return down(img)


def input_box(border):
    img = canvas(348, 36)
    rounded(ImageDraw.Draw(img), (0.5, 0.5, 347.5, 35.5), 5, fill=(255, 255, 255, 255), outline=border + (255,), width=si(1))
    return down(img)


def bar(color_a, color_b):
    img = canvas(76, 12)
    grad = vertical_gradient(76 * SS, 12 * SS, color_a + (255,), color_b + (255,))
    mask = Image.new("L", grad.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, s(1), grad.width - 1, s(11)), radius=s(5), fill=255)
    img.paste(grad, (0, 0), mask)
    return down(img)


def info_sign():
    img = canvas(36, 36)
    d = ImageDraw.Draw(img)
    d.ellipse(s((0.5, 0.5, 35.5, 35.5)), fill=BLUE + (255,))
    d.ellipse(s((16, 7.5, 20, 11.5)), fill=(255, 255, 255, 255))
    rounded(d, (16.2, 14, 19.8, 28.5), 1.8, fill=(255, 255, 255, 255))
    return down(img)


def soft_shadow(size, inset, blur, alpha, radius):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    sh = Image.new("L", (size, size), 0)
    ImageDraw.Draw(sh).rounded_rectangle((inset, inset, size - 1 - inset, size - 1 - inset), radius=radius, fill=alpha)
    sh = sh.filter(ImageFilter.GaussianBlur(blur))
    img.putalpha(sh)
    return img


def scroll_thumb(w, h, color):
    img = canvas(w, h)
    r = min(w, h) / 2 - 3
    rounded(ImageDraw.Draw(img), (3, 3, w - 3, h - 3) if w < h else (3, 3, w - 3, h - 3), r, fill=color + (255,))
    return down(img)


def scroll_track(w, h, alpha):
    img = canvas(w, h)
    r = min(w, h) / 2 - 2
    rounded(ImageDraw.Draw(img), (2, 2, w - 2, h - 2), r, fill=(0x8E, 0x99, 0xA6, alpha))
    return down(img)


def draw_parts():
    save(stack([big_button(c) for c in FRAME_BLUES]), ZELQA, "bt2.png")
    save(stack([small_button(c) for c in FRAME_BLUES]), ZELQA, "bt3.png")
    save(stack([arrow(c) for c in FRAME_BLUES]), ZELQA, "bt1.png")
    save(stack([check_box(False), check_box(True)]), ZELQA, "common_choose.png")
    save(stack([cross((255, 255, 255)), cross((0x4A, 0x4F, 0x57))]), ZELQA, "guanbi.png")
    save(stack([cross((0xB0, 0xB6, 0xBE)), cross((0x4A, 0x4F, 0x57))]), ZELQA, "guanbi2.png")
    save(stack([input_box(BORDER), input_box(BLUE_LIGHT), input_box(BLUE)]), ZELQA, "xk1.png")
    save(bar((0xE3, 0xEC, 0xF5), (0xD6, 0xE2, 0xF0)), ZELQA, "Pb_Bkg_Green.png")
    save(bar(BLUE_LIGHT, BLUE_DARK), ZELQA, "Pb_Green.png")
    save(info_sign(), ZELQA, "tishi.png")
    save(soft_shadow(150, 20, 9, 110, 10), ZELQA, "shadow.png")
    # The window shadow: 14-pixel border, corners of 30 kept unscaled.
    save(soft_shadow(68, 9, 5, 120, 4), PUBLIC, "bk", "bk_shadow.png")

    grey, dark = (0xC4, 0xCA, 0xD2), (0x9A, 0xA3, 0xAE)
    save(scroll_thumb(14, 54, grey), PUBLIC, "vscrollbar", "thumb_normal.png")
    save(scroll_thumb(14, 54, dark), PUBLIC, "vscrollbar", "thumb_hovered.png")
    save(scroll_track(14, 50, 20), PUBLIC, "vscrollbar", "bk_normal.png")
    save(scroll_track(14, 54, 40), PUBLIC, "vscrollbar", "bk_hovered.png")
    save(scroll_thumb(54, 14, grey), PUBLIC, "hscrollbar", "thumb_normal.png")
    save(scroll_thumb(54, 14, dark), PUBLIC, "hscrollbar", "thumb_hovered.png")
    save(scroll_track(50, 14, 20), PUBLIC, "hscrollbar", "bk_normal.png")
    save(scroll_track(54, 14, 40), PUBLIC, "hscrollbar", "bk_hovered.png")


if __name__ == "__main__":
    draw_backgrounds()
    draw_logo_and_icon()
    draw_parts()
