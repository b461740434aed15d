package b;

public class Base {
    public String where() {
        return "b";
    }
}
