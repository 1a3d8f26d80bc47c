#!/usr/bin/python3
"""Turns a logo screen into ANSI art that ANSI editors open: the screen as the
colour-code writer draws it on a window cleared in light grey on black,
written with SGR colour escapes and CR LF line ends, and a SAUCE record.

usage: logo_to_ans.py SCREEN.cct ART.ans [--title T] [--author A] [--group G] [--date YYYYMMDD]
"""
import argparse
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ansi_art  # noqa: E402


def convert(text, title="", author="", group="", date=None):
    screen, _, _ = ansi_art.write_colour_coded(text)
    art, lines = ansi_art.to_ansi(screen)
    date = date or datetime.date.today().strftime("%Y%m%d")
    return art + ansi_art.sauce_record(len(art), lines, title, author, group, date)


def main():
    parser = argparse.ArgumentParser(description="Logo screen (.cct) to ANSI art (.ans) with SAUCE.")
    parser.add_argument("screen")
    parser.add_argument("art")
    parser.add_argument("--title", default=None, help="SAUCE title (default: the file name)")
    parser.add_argument("--author", default="")
    parser.add_argument("--group", default="")
    parser.add_argument("--date", default=None, help="SAUCE date as YYYYMMDD (default: today)")
    args = parser.parse_args()
    with open(args.screen, "rb") as f:
        text = f.read()
    title = args.title if args.title is not None else os.path.splitext(os.path.basename(args.screen))[0]
    with open(args.art, "wb") as f:
        f.write(convert(text, title, args.author, args.group, args.date))
    print(args.art)


if __name__ == "__main__":
    main()
