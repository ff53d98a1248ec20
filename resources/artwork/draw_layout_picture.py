#!/usr/bin/python3
"""Draws docs/install-page-layout.png: the install page (page 0 of
controls.xml) as its images place it, with each control's rectangle outlined
and named. The rectangles are the ones the layout engine computes for the
page (tests/ui/WindowLayoutsTest.cpp checks the same numbers).

    /usr/bin/python3 resources/artwork/draw_layout_picture.py
"""
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ZELQA = os.path.join(ROOT, "resources", "themes", "default", "zelqa")
SHADOW = os.path.join(ROOT, "resources", "themes", "default", "public", "bk", "bk_shadow.png")
OUT = os.path.join(ROOT, "docs", "install-page-layout.png")
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# Content coordinates (inside the 14-pixel shadow): name, rectangle, colour,
# and where its label goes (top left, content coordinates).
CONTROLS = [
    ("header HBox", (0, 0, 600, 35), (255, 214, 0), (200, 2)),
    ("logo", (15, 10, 39, 34), (255, 120, 0), (15, 39)),
    ("setup_name_pg1", (39, 10, 169, 29), (255, 120, 0), (110, 39)),
    ("closebtn", (580, 10, 590, 20), (255, 60, 60), (470, 39)),
    ("filler VBox", (0, 35, 600, 201), (150, 150, 150), (2, 190)),
    ("HBox stretch", (0, 201, 191, 367), (0, 200, 140), (2, 204)),
    ("HBox stretch", (410, 201, 600, 367), (0, 200, 140), (412, 204)),
    ("installPage", (191, 283, 410, 347), (255, 60, 60), (193, 270)),
    ("bottom HBox", (20, 372, 580, 400), (255, 214, 0), (250, 391)),
    ("opt_user", (20, 372, 126, 388), (255, 60, 60), (20, 343)),
    ("btn_user", (126, 372, 262, 393), (255, 60, 60), (126, 355)),
    ("opt_custom", (510, 375, 580, 390), (255, 60, 60), (430, 358)),
]
S = 2  # drawn at twice the size so the labels stay legible


def frame(path, box):
    return Image.open(path).convert("RGBA").crop(box)


def main():
    W, H = 628, 428
    img = Image.new("RGBA", (W, H), (255, 255, 255, 255))
    # The shadow, nine-sliced with 30-pixel corners.
    shadow = Image.open(SHADOW).convert("RGBA")
    c = 30
    parts = [((0, 0, c, c), (0, 0, c, c)), ((68 - c, 0, 68, c), (W - c, 0, W, c)),
             ((0, 68 - c, c, 68), (0, H - c, c, H)), ((68 - c, 68 - c, 68, 68), (W - c, H - c, W, H)),
             ((c, 0, 68 - c, c), (c, 0, W - c, c)), ((c, 68 - c, 68 - c, 68), (c, H - c, W - c, H)),
             ((0, c, c, 68 - c), (0, c, c, H - c)), ((68 - c, c, 68, 68 - c), (W - c, c, W, H - c))]
    for src, dst in parts:
        piece = shadow.crop(src).resize((dst[2] - dst[0], dst[3] - dst[1]))
        img.alpha_composite(piece, (dst[0], dst[1]))
    page = Image.open(os.path.join(ZELQA, "bg.png")).convert("RGBA")
    page.alpha_composite(Image.open(os.path.join(ZELQA, "logo.png")).convert("RGBA"), (15, 10))
    page.alpha_composite(frame(os.path.join(ZELQA, "guanbi.png"), (0, 0, 10, 10)), (580, 10))
    page.alpha_composite(frame(os.path.join(ZELQA, "bt2.png"), (0, 0, 219, 64)), (191, 283))
    page.alpha_composite(frame(os.path.join(ZELQA, "common_choose.png"), (0, 16, 16, 32)), (20, 372))
    page.alpha_composite(frame(os.path.join(ZELQA, "bt1.png"), (0, 0, 13, 13)), (567, 376))
    d = ImageDraw.Draw(page)
    f12, f14, f20 = (ImageFont.truetype(CJK, n) for n in (12, 14, 20))
    d.text((49, 11), "Lumivane -安装程序", font=f14, fill=(255, 255, 255, 255))
    box = d.textbbox((0, 0), "立即安装", font=f20)
    d.text((191 + (219 - box[2]) // 2, 283 + (54 - box[3]) // 2), "立即安装", font=f20, fill=(255, 255, 255, 255))
    d.text((38, 374), "我已阅读并同意", font=f12, fill=(0x33, 0x33, 0x33, 255))
    d.text((126, 374), "《用户使用许可协议》", font=f12, fill=(0x30, 0x83, 0xFE, 255))
    d.text((520, 375), "自定义", font=f12, fill=(0x33, 0x33, 0x33, 255))
    img.alpha_composite(page, (14, 14))

    big = img.resize((W * S, H * S), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    label = ImageFont.truetype(CJK, 13)
    for name, (l, t, r, b), color, _ in CONTROLS:
        d.rectangle([(l + 14) * S, (t + 14) * S, (r + 14) * S - 1, (b + 14) * S - 1], outline=color + (255,), width=2)
    for name, (l, t, r, b), color, (lx, ly) in CONTROLS:
        text = "%s %d,%d-%d,%d" % (name, l, t, r, b)
        tb = d.textbbox((0, 0), text, font=label)
        x, y = (lx + 14) * S, (ly + 14) * S
        d.rectangle((x - 2, y - 1, x + tb[2] + 2, y + tb[3] + 2), fill=(0, 0, 0, 170))
        d.text((x, y), text, font=label, fill=color + (255,))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    big.convert("RGB").save(OUT, "PNG", optimize=True)


if __name__ == "__main__":
    main()
