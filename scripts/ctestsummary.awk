# Sums up a ctest run by test program. Input: the output of `ctest -N -V` (for
# each test's number, name and program), then the log of a ctest run with
# --output-on-failure. Prints one line per program and the full output of each
# test that did not pass; writes "passed failed skipped" to the file `totals`.
# Usage: awk -v totals=FILE -f ctestsummary.awk LISTING LOG

function base(path) {
    gsub(/"/, "", path)
    sub(/.*\//, "", path)
    return path
}

# Listing: "12: Test command: /path/test_cards "--gtest_filter=..." ..." and
# "  Test  #12: Cards.ReadsAll".
FNR == NR {
    if (match($0, /^[0-9]+: Test command: /)) {
        n = substr($0, 1, index($0, ":") - 1)
        command = substr($0, RLENGTH + 1)
        quote = index(command, " \"")
        program_path = quote ? substr(command, 1, quote - 1) : command
        prog = base(program_path)
        # A script test: the script names the program.
        if ((prog == "bash" || prog == "sh") && quote) {
            rest = substr(command, quote + 2)
            prog = base(substr(rest, 1, index(rest, "\"") - 1))
        } else if (prog == "cmake" && match(command, /"-P" "[^"]*"/)) {
            prog = base(substr(command, RSTART + 5, RLENGTH - 5))
        }
        sub(/\.(sh|cmake)$/, "", prog)
        program[n] = prog
        if (!(prog in seen)) {
            seen[prog] = 1
            order[++programs] = prog
        }
        expected++
    } else if (match($0, /^ *Test +#[0-9]+: /)) {
        n = $0
        sub(/^ *Test +#/, "", n)
        sub(/:.*/, "", n)
        name[n] = substr($0, RLENGTH + 1)
    }
    next
}

# Log: "  3/298 Test   #3: Name ......   Passed    0.01 sec", failed ones
# followed by their output up to the next "Start", result or summary line.
{
    if (match($0, /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /)) {
        capturing = ""
        n = $0
        sub(/^ *[0-9]+\/[0-9]+ +Test +#/, "", n)
        sub(/:.*/, "", n)
        prog = (n in program) ? program[n] : "?"
        time[prog] += $(NF - 1)
        done[n] = 1
        if ($0 ~ / Passed +[0-9.]+ sec$/) {
            passed[prog]++
        } else if ($0 ~ /Skipped +[0-9.]+ sec$/) {
            skipped[prog]++
        } else {
            failed[prog]++
            failures[++nfailures] = n
            status[n] = $0
            sub(/^.*\.\.\. */, "", status[n])
            gsub(/\*/, "", status[n])
            gsub(/  +/, " ", status[n])
            capturing = n
        }
        next
    }
    if ($0 ~ /^ +Start +[0-9]+: / || $0 ~ /^[0-9]+% tests passed/) {
        capturing = ""
        next
    }
    if (capturing != "") {
        output[capturing] = output[capturing] $0 "\n"
    }
}

END {
    # A test without a result line (ctest itself stopped) counts as failed.
    for (n in program) {
        if (!(n in done)) {
            failed[program[n]]++
            failures[++nfailures] = n
            status[n] = "no result"
        }
    }
    for (i = 1; i <= programs; i++) {
        prog = order[i]
        line = ""
        if (failed[prog]) line = line sprintf(", %d FAILED", failed[prog])
        if (skipped[prog]) line = line sprintf(", %d skipped", skipped[prog])
        printf "  %-24s %4d passed%-22s %7.2f s\n", prog, passed[prog], line, time[prog]
        all_passed += passed[prog]
        all_failed += failed[prog]
        all_skipped += skipped[prog]
    }
    for (i = 1; i <= nfailures; i++) {
        n = failures[i]
        printf "---- %s: %s (%s)\n", program[n], name[n], status[n]
        printf "%s", output[n]
    }
    if (nfailures) print "----"
    printf "%d %d %d\n", all_passed, all_failed, all_skipped > totals
}
