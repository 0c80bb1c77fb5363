package android.content.pm;

/** Desktop stand-in: a package name with a version code. */
public final class VersionedPackage {
    private final String packageName;
    private final long versionCode;

    public VersionedPackage(String packageName, int versionCode) {
        this(packageName, (long) versionCode);
    }

    public VersionedPackage(String packageName, long versionCode) {
        this.packageName = packageName;
        this.versionCode = versionCode;
    }

    public String getPackageName() {
        return packageName;
    }

    public long getLongVersionCode() {
        return versionCode;
    }

    @Deprecated
    public int getVersionCode() {
        return (int) (versionCode & 0x7fffffffL);
    }
}
