package a;

public class Base {
    public String where() {
        return "a";
    }
}
