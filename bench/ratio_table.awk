# The instruction-count table of bench/callgrind.sh and bench/arm_counts.sh:
# reads lines "NAME BYTES VLOXMSG YAJL_FLOOR YAJL_TREE" (instructions per
# call of the three cases) in the order they are to be printed, and prints
# them with the ratios vloxmsg/yajl_floor and vloxmsg/yajl_tree, then the
# medians, the worst message and the messages under 100 B.
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    rf = $3 / $4; rt = $3 / $5
    printf "%-36s %8d %12.0f %12.0f %12.0f %8.2f %7.2f\n", $1, $2, $3, $4, $5, rf, rt
    n++; f[n] = rf; t[n] = rt
    if ($2 < 100) { s++; sf[s] = rf; if (rf > sworst) sworst = rf }
    if (rf > worst) { worst = rf; worst_name = $1 }
}
END {
    if (n == 0) exit 1
    printf "%-36s %8s %12s %12s %12s %8.2f %7.2f\n", "median (" n " messages)", "", "", "", "", median(f, n), median(t, n)
    printf "worst vloxmsg/yajl_floor: %.2f (%s)\n", worst, worst_name
    if (s > 0) printf "messages under 100 B: median vloxmsg/yajl_floor %.2f, worst %.2f\n", median(sf, s), sworst
}