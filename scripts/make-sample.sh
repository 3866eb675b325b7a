#!/usr/bin/env bash
# Regenerates the sample base folder's lessons and feedback sounds in sample/ (menu.txt, the
# lesson folders, W.wav, da.wav, net.wav). Needs espeak-ng, sox, ImageMagick and iconv.
# Running it again gives the same bytes; the splash program's files in sample/ are left alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=16000
font=DejaVu-Sans-Bold

# Text files are Windows-1251 with CR LF after every line.
write_cp1251() { # file line...
  local file=$1
  shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251 >"$file"
}

# No dither, so the same input always gives the same samples.
to_small_wav() { # in out
  sox -D "$1" -r "$rate" -b 16 -c 1 "$2"
}

speak() { # text out
  espeak-ng -v ru -s 140 -w "$work/speech.wav" "$1"
  to_small_wav "$work/speech.wav" "$2"
}

tone() { # seconds synth-args... -> stdout file name in $work
  local seconds=$1 name=$2
  shift 2
  sox -D -n -r "$rate" -b 16 -c 1 "$work/$name.wav" synth "$seconds" "$@" fade q 0.01 "$seconds" 0.08 vol 0.6
}

# A picture that shows the answer: a coloured shape over a pale ground and the word beneath.
# Animals get a body with a head, fruit and vegetables a round shape with a leaf.
picture() { # kind colour word out
  local kind=$1 colour=$2 word=$3 file=$4 shape
  if [ "$kind" = animal ]; then
    shape=(-fill "$colour" -draw "rectangle 115,150 130,215" -draw "rectangle 150,160 165,220"
           -draw "rectangle 200,160 215,220" -draw "rectangle 235,150 250,215"
           -draw "ellipse 180,125 95,55 0,360" -draw "polygon 262,60 270,25 290,50"
           -draw "circle 285,85 285,125"
           -fill black -draw "circle 298,78 298,84")
  else
    shape=(-fill "$colour" -draw "circle 200,125 200,200"
           -fill "#2E8B3A" -draw "ellipse 225,45 28,12 0,360")
  fi
  convert -size 400x300 xc:"#FFF8E6" -stroke "#333333" -strokewidth 3 "${shape[@]}" \
    -stroke none -fill "#222266" -font "$font" -pointsize 40 -gravity south \
    -annotate +0+18 "$word" \
    -type Palette -colors 64 "BMP3:$file"
}

# lesson folder kind; then per task: colour|answer|question|comment (comment may be empty)
make_lesson() {
  local folder=$1 kind=$2
  shift 2
  rm -rf "${out:?}/$folder"
  mkdir -p "$out/$folder"
  local n=0 entry colour answer question comment
  for entry in "$@"; do
    n=$((n + 1))
    IFS='|' read -r colour answer question comment <<<"$entry"
    if [ -n "$comment" ]; then
      write_cp1251 "$out/$folder/$n.txt" "$comment" "$answer"
    else
      write_cp1251 "$out/$folder/$n.txt" "$answer"
    fi
    speak "$question" "$out/$folder/$n.wav"
    picture "$kind" "$colour" "$answer" "$out/$folder/$n.bmp"
  done
}

mkdir -p "$out"

make_lesson "Животные" animal \
  "#9A9A9A|кошка|Кто говорит мяу?|Вопрос: кто говорит мяу?" \
  "#A0522D|собака|Кто говорит гав-гав?|" \
  "#F0F0F0|корова|Кто мычит и даёт молоко?|Вопрос: кто мычит?" \
  "#FFD700|утка|Кто говорит кря-кря?|" \
  "#8B5A2B|лошадь|Кто говорит и-го-го?|Вопрос: кто ржёт?" \
  "#D2302C|петух|Кто кричит кукареку?|" \
  "#FFB6C1|свинья|Кто хрюкает?|Вопрос: кто хрюкает?" \
  "#FFFFFF|овца|Кто говорит бе-е-е?|"

make_lesson "Фрукты и овощи" fruit \
  "#D92B2B|яблоко|Что растёт на яблоне?|" \
  "#C8D44A|груша|Какой фрукт похож на лампочку?|" \
  "#FFE135|банан|Какой жёлтый фрукт любят обезьяны?|Фрукт" \
  "#FF8C00|апельсин|Какой оранжевый фрукт растёт на юге?|" \
  "#FFF44F|лимон|Какой фрукт очень кислый?|" \
  "#6F2DA8|виноград|Какие ягоды растут гроздьями?|Ягода" \
  "#ED7014|морковь|Какой овощ любит зайчик?|" \
  "#FF3B1F|помидор|Какой красный овощ кладут в салат?|Овощ" \
  "#3C9A3C|огурец|Какой зелёный овощ бывает солёным?|" \
  "#A8D88A|капуста|Из какого овоща варят щи?|" \
  "#C9A36B|картофель|Из какого овоща делают пюре?|Овощ" \
  "#8B0A1A|вишня|Какая маленькая красная ягода растёт на дереве?|" \
  "#4B3B8F|слива|Какой синий фрукт с косточкой?|" \
  "#2F7D32|арбуз|Какая большая полосатая ягода?|Ягода"

write_cp1251 "$out/menu.txt" "Животные" "Фрукты и овощи"

# Attention chime: two bell-like notes.
tone 0.25 w1 sine 1318.5
tone 0.45 w2 sine 1760
sox -D "$work/w1.wav" "$work/w2.wav" "$out/W.wav"

# Right answer: a rising two-note chime, then the word.
tone 0.16 d1 sine 523.25
tone 0.3 d2 sine 784
speak "Правильно!" "$work/da-voice.wav"
sox -D "$work/d1.wav" "$work/d2.wav" "$work/da-voice.wav" "$out/da.wav"

# Wrong answer: a low buzz, then the word.
tone 0.4 n1 square 110
speak "Неверно!" "$work/net-voice.wav"
sox -D "$work/n1.wav" "$work/net-voice.wav" "$out/net.wav"

du -sh "$out"
