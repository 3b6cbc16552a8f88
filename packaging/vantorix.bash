# bash completion for vantorix: the subcommands, each one's options, the
# horn kinds and the waveguides' names, and the values of the options that
# take a word of a list.
_vantorix() {
  local cur prev words cword
  _init_completion 2>/dev/null || {
    cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
  }
  local subcommands="design analyse sweep verify feed waveguides"
  local kinds="pyramidal conical e-sectoral h-sectoral"
  local guides="WG6 WG8 WG10 WG12 WG14 WG16 WG18 WG20 WG22 WG24 WG26 WG28
                WR650 WR430 WR284 WR187 WR137 WR90 WR62 WR42 WR28 WR19 WR12 WR8
                R14 R22 R32 R48 R70 R100 R140 R220 R320 R500 R740 R1200
                WR975 WR770 WR510 WR340 WR229 WR159 WR112 WR75 WR51 WR34 WR22 WR15 WR10"
  local subcommand=
  local i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in design|analyse|analyze|sweep|verify|feed|waveguides) subcommand=${words[i]}; break ;; esac
  done
  case $prev in
    -w|--waveguide) COMPREPLY=($(compgen -W "$guides" -- "$cur")); return ;;
    -u|--units) COMPREPLY=($(compgen -W "mm in" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "text json csv" -- "$cur")); return ;;
    --metal) COMPREPLY=($(compgen -W "copper brass aluminium" -- "$cur")); return ;;
    --paper) COMPREPLY=($(compgen -W "a4 letter" -- "$cur")); return ;;
    --flange) COMPREPLY=($(compgen -W "plate cover" -- "$cur")); return ;;
    --mesh) COMPREPLY=($(compgen -W "coarse normal fine" -- "$cur")); return ;;
    --feed) COMPREPLY=($(compgen -W "probe port" -- "$cur")); return ;;
    --kind) COMPREPLY=($(compgen -W "conical pyramidal dual-mode choke auto" -- "$cur")); return ;;  # the feed's kinds
    --level) COMPREPLY=($(compgen -W "10 3" -- "$cur")); return ;;
    --plane) COMPREPLY=($(compgen -W "e h both" -- "$cur")); return ;;
    --model) COMPREPLY=($(compgen -W "step stl step,stl" -- "$cur")); return ;;
    -s|--save|--far-field) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    -p|--plot|--batch|--cuts) COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac
  local options
  case $subcommand in
    design) options="--frequency --gain --to-analysed-gain --beamwidth --level --plane --full-wave --max-runs --threads --waveguide
                     --units --format --metal --save --paper --tabs --sheet --flange --batch --model --wall
                     --printer-volume --band --match-probe --help" ;;
    analyse|analyze) options="--frequency --waveguide --mouth --diameter --throat --length --units --format --metal --help" ;;
    sweep) options="--frequency --gain --waveguide --mouth --diameter --throat --length --from --to --step --units
                    --format --metal --plot --help" ;;
    verify) options="--frequency --gain --waveguide --mouth --diameter --throat --length --from --to --step --mesh --threads
                     --feed --save --plot --units --format --metal --help" ;;
    feed) options="--frequency --dish-diameter --focal-length --to-top --to-bottom --depth --f-over-d --kind --full-wave --max-runs --threads --far-field --waveguide --units
                   --format --metal --save --paper --tabs --sheet --flange --model --wall --printer-volume --band --match-probe --plot
                   --surface-rms --struts --strut-width --s11-db --elevation --lna-noise-figure --lna-temperature
                   --solar-flux --cuts --help" ;;
    waveguides) options="--format --help" ;;
    *) options="--analysis --save --paper --tabs --sheet --units --flange --model --wall --printer-volume --band --help --version" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  elif [[ -z $subcommand ]]; then
    COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
  elif [[ $subcommand == verify ]]; then
    COMPREPLY=($(compgen -W "$kinds dual-mode choke" -- "$cur"))
  elif [[ $subcommand != feed && $subcommand != waveguides ]]; then
    COMPREPLY=($(compgen -W "$kinds" -- "$cur"))
  fi
}
complete -F _vantorix vantorix
