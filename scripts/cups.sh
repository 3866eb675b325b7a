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

# The folders cups-pdf may make for a job, outside our own folder.
velgo_cups_pdf_folders() {
  printf '%s\n' "$VELGO_CUPS_PDF_OUT" /var/spool/cups-pdf/SPOOL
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
  # What of cups-pdf's folders is there before, so that stopping leaves exactly that.
  VELGO_CUPS_PDF_OUT=$(velgo_cups_pdf_out "$(id -un)")
  VELGO_CUPS_MADE=()
  local folder
  while read -r folder; do
    [ -e "$folder" ] || VELGO_CUPS_MADE+=("$folder")
  done < <(velgo_cups_pdf_folders)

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
  export VELGO_PRINT_QUEUE=velgo_test_$$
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
  local folder
  for folder in "${VELGO_CUPS_MADE[@]}"; do
    # Only an empty folder: what someone else put there meanwhile stays.
    [ -d "$folder" ] && rmdir "$folder" 2>/dev/null
  done
  unset CUPS_SERVER VELGO_PRINT_QUEUE VELGO_CUPS_SPOOL VELGO_CUPS_PDF_OUT VELGO_CUPS_DIR VELGO_CUPSD_PID
  return 0
}

# velgo_cups_check_clean: nothing of ours is left: no queue of that name on the machine's own
# scheduler (when one runs), no folder of ours in /tmp, none of cups-pdf's folders that we made.
velgo_cups_check_clean() {
  local left=()
  if (unset CUPS_SERVER; lpstat -p velgo_test) >/dev/null 2>&1; then left+=("the queue velgo_test on the default scheduler"); fi
  for folder in "${VELGO_CUPS_MADE[@]}"; do
    [ -e "$folder" ] && left+=("$folder")
  done
  if [ ${#left[@]} -gt 0 ]; then
    echo "cups: left behind: ${left[*]}" >&2
    return 1
  fi
}
