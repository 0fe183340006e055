#!/bin/sh
# Runs the built vandrel-mapcode on standard input cases: exact output and exit status.
# Usage: mapcode_end_to_end.sh path/to/vandrel-mapcode
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

listing='VA1.0.1.Sector~00003039.Sol,711,110,1,32,3.Lyra,344,94,0,7,2.Mira,733,217,0,9,3.Vela,416,187,0,13,4.Corvus,532,172,0,9,3.Pavo,199,305,0,7,2.Antares,33,126,2,32,3'
stored='VA1.0.1.My~Map.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3'
withField='VA2.1.2.Belt.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3.H,belt,Outer~Belt,asteroids,400,200,80,0,0,25'

# run NAME INPUT(printf format) EXPECTED_STATUS [EXPECTED_OUTPUT]
run() {
    name=$1 input=$2 status=$3
    printf "$input" | "$tool" >"$work/out"
    got=$?
    if [ "$got" -ne "$status" ]; then
        echo "FAIL $name: exit status $got, expected $status"
        failures=$((failures + 1))
        return
    fi
    if [ "$#" -ge 4 ]; then
        printf '%s' "$4" >"$work/want"
    else
        : >"$work/want"
    fi
    if ! cmp -s "$work/out" "$work/want"; then
        echo "FAIL $name: output differs"
        echo "  got:  $(cat "$work/out")"
        failures=$((failures + 1))
    fi
}

run "settings code" 'VD1-12345-7-0-50-1-0-1\n' 0 "$listing"
run "settings code again" 'VD1-12345-7-0-50-1-0-1\n' 0 "$listing"
run "no line feed" 'VD1-12345-7-0-50-1-0-1' 0 "$listing"
run "later lines ignored" 'VD1-12345-7-0-50-1-0-1\nVD1-1\n\n' 0 "$listing"
run "listing printed back" "$stored\\n" 0 "$stored"
run "listing with field printed back" "$withField\\n" 0 "$withField"
run "generated listing printed back" "$listing\\n" 0 "$listing"
run "leading zero in seed" 'VD1-012345-7-0-50-1-0-1\n' 1
run "leading zero in planets" 'VD1-12345-07-0-50-1-0-1\n' 1
run "leading zero in difficulty" 'VD1-12345-7-0-50-1-0-01\n' 1
run "difficulty 3" 'VD1-12345-7-0-50-1-0-3\n' 1
run "minus zero coordinate" 'VA1.0.1.My~Map.Sol,-0,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3\n' 1
run "invalid name" 'VA1.0.1.My~Map~.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3\n' 1
run "empty input" '' 1
run "empty first line" '\nVD1-12345-7-0-50-1-0-1\n' 1
run "carriage return" 'VD1-12345-7-0-50-1-0-1\r\n' 1
run "garbage" 'hello\n' 1

# A first line longer than any code is refused without reading it all.
head -c 100000 /dev/zero | tr '\0' 'V' | "$tool" >"$work/out"
if [ $? -ne 1 ] || [ -s "$work/out" ]; then
    echo "FAIL long line"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
