# Sourced: starts a CUPS scheduler of our own (its configuration, spool, state, cache and logs in
# one temporary folder, listening only on a socket there, without a service manager, beside any
# scheduler the machine runs) with one cups-pdf queue, so the print test sends a real job through
# a real queue; stops it again and removes what it made. Clients find it through CUPS_SERVER.
#
# cups-pdf reads its settings only from /etc/cups, which stays as the package left it: the PDF it
# makes goes to its usual folder (`Out` of /etc/cups/cups-pdf.conf, for the job's user), and the
# test removes the file it made there; whatever of cups-pdf's folders the run made, it removes.
#
# Exports CUPS_SERVER (the socket), VELGO_PRINT_QUEUE (the queue's name), VELGO_CUPS_SPOOL (where
# the scheduler keeps each job's documents, d<job>-001...) and VELGO_CUPS_PDF_OUT (where cups-pdf
# puts what it makes of a job of this user).

. "$(dirname "${BASH_SOURCE[0]}")/pulse.sh"

# velgo_cups_pdf_out USER: cups-pdf's output folder for a job of USER, as its configuration says.
velgo_cups_pdf_out() {
  local user=$1 home out
  home=$(getent passwd "$user" | cut -d: -f6)
  out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
  [ -n "$out" ] || out=/var/spool/cups-pdf/\${USER}
  out=${out//\$\{HOME\}/$home}
  out=${out//\$\{USER\}/$user}
  printf '%s\n' "$out"
}

# What cups-pdf may make for a job of our queue, outside our own folder: its output folder, its
# spool folder, the queue's log (cups-pdf logs each queue to a file of its own there).
velgo_cups_pdf_made() {
  printf '%s\n' "$VELGO_CUPS_PDF_OUT" /var/spool/cups-pdf/SPOOL "/var/log/cups/cups-pdf-${VELGO_PRINT_QUEUE}_log"
}

velgo_start_cups() {
  local dir model
  dir=$(mktemp -d /tmp/velgo-cups.XXXXXX)
  # The filters run as the scheduler's user "lp" and read the spooled documents below it.
  chmod 755 "$dir"
  VELGO_CUPS_DIR=$dir
  mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log"
  cat >"$dir/etc/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
# Each job's document stays in the spool as the program sent it (d<job>-001).
PreserveJobFiles Yes
PreserveJobHistory Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
DefaultPolicy default
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # A name of this run's own: two runs at once share no queue and no cups-pdf log.
  export VELGO_PRINT_QUEUE=velgo_test_$$
  # What of cups-pdf's files is there before, so that stopping leaves exactly that.
  VELGO_CUPS_PDF_OUT=$(velgo_cups_pdf_out "$(id -un)")
  VELGO_CUPS_MADE=()
  local path
  while read -r path; do
    [ -e "$path" ] || VELGO_CUPS_MADE+=("$path")
  done < <(velgo_cups_pdf_made)

  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 &
  VELGO_CUPSD_PID=$!
  export CUPS_SERVER=$dir/cups.sock
  local ok=""
  for _ in $(seq 1 100); do
    if [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1; then
      ok=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$ok" ]; then
    echo "cups: the scheduler did not start; its log:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ { print $1; exit }')
  if [ -z "$model" ]; then
    echo "cups: no cups-pdf driver (printer-driver-cups-pdf) among: $(lpinfo -m 2>&1 | head -n 5)" >&2
    return 1
  fi
  lpadmin -p "$VELGO_PRINT_QUEUE" -E -v cups-pdf:/ -m "$model" || return 1
  export VELGO_CUPS_SPOOL=$dir/spool VELGO_CUPS_PDF_OUT
}

velgo_stop_cups() {
  case "${VELGO_CUPS_DIR:-}" in
    /tmp/velgo-cups.*) ;;
    *) return 0 ;;
  esac
  lpadmin -x "$VELGO_PRINT_QUEUE" 2>/dev/null || true
  [ -n "${VELGO_CUPSD_PID:-}" ] && velgo_kill_and_wait "$VELGO_CUPSD_PID"
  # Each job ends in a backend and filters of their own; none outlives the scheduler for long.
  rm -rf "$VELGO_CUPS_DIR"
  VELGO_CUPS_DIR_STOPPED=$VELGO_CUPS_DIR
  local path
  for path in "${VELGO_CUPS_MADE[@]}"; do
    # A folder only when empty: what someone else put there meanwhile stays.
    if [ -d "$path" ]; then
      rmdir "$path" 2>/dev/null
    elif [ -f "$path" ]; then
      rm -f "$path"
    fi
  done
  unset CUPS_SERVER VELGO_PRINT_QUEUE VELGO_CUPS_SPOOL VELGO_CUPS_PDF_OUT VELGO_CUPS_DIR VELGO_CUPSD_PID
  return 0
}

# velgo_cups_check_clean: nothing of ours is left: no queue of that name on the machine's own
# scheduler (when one runs), no folder of ours in /tmp, none of cups-pdf's folders that we made.
velgo_cups_check_clean() {
  local left=() path
  if (unset CUPS_SERVER; lpstat -p 2>/dev/null | grep -q '^printer velgo_test'); then
    left+=("a queue velgo_test... on the machine's own scheduler")
  fi
  for path in "${VELGO_CUPS_MADE[@]}" "$VELGO_CUPS_DIR_STOPPED"; do
    [ -n "$path" ] && [ -e "$path" ] && left+=("$path")
  done
  if [ ${#left[@]} -gt 0 ]; then
    echo "cups: left behind: ${left[*]}" >&2
    return 1
  fi
}
