package android.content.pm;

/** Desktop stand-in: what the package manager reports about one installed package. */
public class PackageInfo {
    public String packageName;
    public String versionName;
}
