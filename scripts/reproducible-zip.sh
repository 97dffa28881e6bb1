# shellcheck shell=bash
# Sourced by the scripts that zip a folder for download.
#
# reproducible_zip PARENT FOLDER OUTPUT: OUTPUT (an absolute path or one under
# PARENT's parent) holds PARENT/FOLDER and everything below it, the same bytes
# from every build of a commit: members in one order, each with the commit's
# time (SOURCE_DATE_EPOCH when set) and fixed modes (folders and programs 755,
# other files 644), and no extra fields with owners or local times.
reproducible_zip() {
  local parent=$1 folder=$2 output=$3
  local epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
  find "$parent/$folder" -type d -exec chmod 755 {} +
  find "$parent/$folder" -type f \( -name '*.exe' -o -perm -u+x \) -exec chmod 755 {} +
  find "$parent/$folder" -type f ! -name '*.exe' ! -perm -u+x -exec chmod 644 {} +
  find "$parent/$folder" -exec touch --no-dereference -d "@$epoch" {} +
  rm -f "$output"
  (cd "$parent" && find "$folder" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$output")
}
