#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A CUPS scheduler of the tests' own: configuration, spool, logs and socket all in
# DIR, listening on a Unix socket in DIR only, with one raw queue whose backend
# keeps each job's data as it came (a PDF from Qt stays a PDF with its text).
#   private-cups.sh serve DIR   writes the configuration (with the lines of
#                               DIR/extra.conf, if any, at its end), then runs
#                               cupsd in the foreground (the caller stops it)
#   private-cups.sh ready DIR   waits until the scheduler answers
#   private-cups.sh queue DIR   the same, then adds the queue VALDORANE-TEST, its
#                               default printer
# Jobs land in DIR/out as job-N.data, with the job title in job-N.title and the
# job's options in job-N.options; while DIR/out/hold exists, jobs wait in the
# backend, still printing. Every request is logged in DIR/log/access_log.
set -eu
export LC_ALL=C
command=$1
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
socket=$dir/cups.sock

case $command in
serve)
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out" "$dir/serverbin/backend"
    # The system's filters and helpers, and our backend beside them.
    for part in cgi-bin daemon driver filter monitor notifier; do
        [ -e /usr/lib/cups/$part ] && ln -sfn /usr/lib/cups/$part "$dir/serverbin/$part"
    done
    # Mode 0700 and owned by the scheduler's user: it runs with the scheduler's rights.
    install -m 0700 "$here/keep-job" "$dir/serverbin/backend/keep"
    cat > "$dir/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
LogLevel warn
AccessLogLevel all
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    [ -f "$dir/extra.conf" ] && cat "$dir/extra.conf" >> "$dir/etc/cupsd.conf"
    cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/serverbin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
CreateSelfSignedCerts no
CONF
    exec /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf"
    ;;
ready | queue)
    tries=0
    # lpstat -r succeeds even when nobody answers: wait for the answer itself.
    until [ -S "$socket" ] && LC_ALL=C lpstat -h "$socket" -r 2>/dev/null | grep -q "is running"; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { echo "private cupsd did not answer on $socket" >&2; exit 1; }
        sleep 0.1
    done
    [ "$command" = ready ] && exit 0
    lpadmin -h "$socket" -p VALDORANE-TEST -E -v "keep:$dir/out" -m raw 2>/dev/null ||
        lpadmin -h "$socket" -p VALDORANE-TEST -E -v "keep:$dir/out"
    lpadmin -h "$socket" -d VALDORANE-TEST
    ;;
*)
    echo "usage: $0 serve|ready|queue DIR" >&2
    exit 2
    ;;
esac
